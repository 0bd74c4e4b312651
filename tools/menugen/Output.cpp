#include "Output.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/net/ImageDecoder.h"
#include "engine/render/ImageFile.h"

namespace fs = std::filesystem;

namespace gen {
namespace {
std::string readFile(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = bool(in);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}
}  // namespace

void Output::addJson(const std::string& path, const json& content) { json_[path] = content.dump(1) + "\n"; }
void Output::addPng(const std::string& path, const sky::RgbaImage& image) { png_[path] = image; }

void Output::write(const fs::path& assets) const {
    for (const auto& [path, text] : json_) writeFile(assets / path, text);
    for (const auto& [path, image] : png_) {
        std::vector<uint8_t> bytes = sky::encodePng(image);
        writeFile(assets / path, std::string(bytes.begin(), bytes.end()));
    }
}

bool Output::check(const fs::path& assets) const {
    bool good = true;
    auto problem = [&](const std::string& path, const char* what) {
        std::cerr << path << ": " << what << "\n";
        good = false;
    };
    for (const auto& [path, text] : json_) {
        bool ok;
        std::string committed = readFile(assets / path, ok);
        if (!ok) problem(path, "generated but not committed");
        else if (committed != text) problem(path, "differs from a fresh generation");
    }
    for (const auto& [path, image] : png_) {
        bool ok;
        std::string committed = readFile(assets / path, ok);
        if (!ok) {
            problem(path, "generated but not committed");
            continue;
        }
        auto decoded = sky::ImageDecoder::decode(committed);
        if (!decoded || decoded->width != image.width || decoded->height != image.height || decoded->rgba != image.rgba)
            problem(path, "differs from a fresh generation");
    }
    return good;
}

}  // namespace gen
