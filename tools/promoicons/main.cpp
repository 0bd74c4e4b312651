// skyway-promoicons: paints the icons the fixture catalogue names.
//
//   skyway-promoicons REMOTE_DIR          write REMOTE_DIR/wp-content/icons/*.png
//   skyway-promoicons --check REMOTE_DIR  exit 1 if a committed icon is missing,
//                                         differs from a fresh paint, or is unused
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IconPainter.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/LocalFileServer.h"

namespace fs = std::filesystem;

namespace {

const std::string kIconsFolder = "wp-content/icons/";

struct Icon {
    std::string gameName;
    int index;
    std::string relativePath;  // below REMOTE_DIR
};

bool readWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool plainFileName(const std::string& name) {
    if (name.size() <= 4 || name.substr(name.size() - 4) != ".png") return false;
    for (char c : name.substr(0, name.size() - 4))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Every icon address of the catalogue, which must all live in the icons folder.
bool listIcons(const fs::path& remote, std::vector<Icon>& icons) {
    std::string text;
    const fs::path catalogue = remote / "wp-content" / "AppsList.txt";
    if (!readWhole(catalogue, text)) {
        std::cerr << "cannot read " << catalogue << "\n";
        return false;
    }
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.contains("gameList")) {
        std::cerr << catalogue << ": not a catalogue\n";
        return false;
    }
    const std::string prefix = std::string(sky::LocalFileServer::kBaseToken) + kIconsFolder;
    for (const auto& game : json["gameList"]) {
        const std::string name = game.value("name", "");
        int index = 0;
        for (const auto& url : game.value("imageUrls", nlohmann::json::array())) {
            const std::string address = url.get<std::string>();
            const std::string file = address.rfind(prefix, 0) == 0 ? address.substr(prefix.size()) : "";
            if (!plainFileName(file)) {
                std::cerr << catalogue << ": " << name << ": icon address " << address << " is not "
                          << prefix << "NAME.png\n";
                return false;
            }
            icons.push_back({name, index++, kIconsFolder + file});
        }
    }
    return true;
}

bool writePng(const fs::path& file, const sky::RgbaImage& image) {
    fs::create_directories(file.parent_path());
    return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

bool checkIcon(const fs::path& file, const sky::RgbaImage& expected) {
    std::string bytes;
    if (!readWhole(file, bytes)) {
        std::cerr << "missing " << file << "\n";
        return false;
    }
    const auto decoded = sky::ImageDecoder::decode(bytes);
    if (!decoded || decoded->width != expected.width || decoded->height != expected.height ||
        decoded->rgba != expected.rgba) {
        std::cerr << file << " differs from a fresh paint; run skyway-promoicons to regenerate\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: skyway-promoicons [--check] REMOTE_DIR\n";
        return 2;
    }
    const fs::path remote = argv[argc - 1];
    std::vector<Icon> icons;
    if (!listIcons(remote, icons)) return 1;

    bool good = true;
    std::set<fs::path> named;
    for (const auto& icon : icons) {
        const fs::path file = remote / icon.relativePath;
        named.insert(file.lexically_normal());
        const sky::RgbaImage image = IconPainter::paint(icon.gameName, icon.index);
        if (check) {
            good = checkIcon(file, image) && good;
        } else if (!writePng(file, image)) {
            std::cerr << "cannot write " << file << "\n";
            good = false;
        }
    }
    if (check && fs::is_directory(remote / kIconsFolder)) {
        for (const auto& entry : fs::directory_iterator(remote / kIconsFolder)) {
            if (!named.count(entry.path().lexically_normal())) {
                std::cerr << entry.path() << " is not named by the catalogue\n";
                good = false;
            }
        }
    }
    if (good) std::cout << (check ? "checked " : "wrote ") << icons.size() << " icons\n";
    return good ? 0 : 1;
}
