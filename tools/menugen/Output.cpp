/*
 * Collects finished files in memory by relative path and writes them in one pass, JSON before
 * images. Adding a path again within one kind replaces the earlier content. The first failure
 * throws and leaves the files already written in place.
 */
#include "Output.h"

#include <fstream>

#include "engine/render/ImageFile.h"

namespace fs = std::filesystem;

namespace gen {
namespace {
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // Binary mode keeps line ends the same on every platform.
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
        if (bytes.empty()) throw std::runtime_error("cannot encode " + path);
        writeFile(assets / path, std::string(bytes.begin(), bytes.end()));
    }
}

}  // namespace gen
