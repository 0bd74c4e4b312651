// skyway-promoicons: paints the icons the fixture catalogue names.
//
//   skyway-promoicons CATALOGUE OUT_DIR   write OUT_DIR/NAME.png for every icon address
//                                         of CATALOGUE (wp-content/AppsList.txt)
//
// The 'icons' build target paints them into assets/remote/wp-content/icons; the test
// promoicons.match_committed paints them afresh and compares.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "IconPainter.h"
#include "engine/net/LocalFileServer.h"
#include "engine/render/ImageFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kIconsFolder = "wp-content/icons/";

// One PNG to paint: index is the image's place in its game's imageUrls, counted from 0, and goes
// to the painter with the game's name.
struct Icon {
    std::string gameName;
    int index;
    std::string fileName;  // in the icons folder
};

// Gives false only when the file can't be opened. An empty file counts as read and then fails as
// JSON in listIcons.
bool readWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// The stem allows no slash or dot, so joining the name to OUT_DIR can't leave that folder.
// "kart_2.png" passes; ".png" fails on length, and "a/b.png" on the slash.
bool plainFileName(const std::string& name) {
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".png") return false;
    for (char c : name.substr(0, name.size() - 4))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Every icon address of the catalogue, which must all live in the icons folder.
bool listIcons(const fs::path& catalogue, std::vector<Icon>& icons) {
    std::string text;
    if (!readWhole(catalogue, text)) {
        std::cerr << "cannot read " << catalogue << "\n";
        return false;
    }
    // With exceptions switched off by the last argument, bad JSON comes back as a discarded value,
    // tested next.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.contains("gameList")) {
        std::cerr << catalogue << ": not a catalogue\n";
        return false;
    }
    const std::string prefix = std::string(sky::LocalFileServer::kBaseToken) + kIconsFolder;
    for (const auto& game : json["gameList"]) {
        const std::string name = game.value("name", "");
        // Restarts for each game, so three addresses of one game get 0, 1 and 2.
        int index = 0;
        for (const auto& url : game.value("imageUrls", nlohmann::json::array())) {
            const std::string address = url.get<std::string>();
            // rfind from position 0 is a starts-with test. An address outside the folder becomes
            // an empty name, which plainFileName rejects, so both mistakes share one message.
            const std::string file = address.rfind(prefix, 0) == 0 ? address.substr(prefix.size()) : "";
            if (!plainFileName(file)) {
                std::cerr << catalogue << ": " << name << ": icon address " << address << " is not "
                          << prefix << "NAME.png\n";
                return false;
            }
            icons.push_back({name, index++, file});
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: skyway-promoicons CATALOGUE OUT_DIR\n";
        return 2;
    }
    const fs::path catalogue = argv[1], out = argv[2];
    std::vector<Icon> icons;
    // The whole catalogue is checked before anything is written, so a bad address leaves OUT_DIR
    // untouched.
    if (!listIcons(catalogue, icons)) return 1;
    std::error_code ec;
    fs::create_directories(out, ec);
    for (const auto& icon : icons) {
        std::string error;
        // The first failure ends the run; icons painted before it stay on disk.
        if (!sky::savePng(IconPainter::paint(icon.gameName, icon.index), out / icon.fileName, &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::cout << "wrote " << icons.size() << " icons\n";
    return 0;
}
