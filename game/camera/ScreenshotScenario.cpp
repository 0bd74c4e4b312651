// Scenario expectation of the screenshots:
//   expect screenshots COUNT WIDTH HEIGHT
//       the data folder holds COUNT files named screen_WIDTHxHEIGHT_yyyy-MM-dd_HH-mm-ss.png,
//       each a PNG of that size
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/ScenarioExtensions.h"

namespace stunts {
namespace {

// The size in a PNG's header; false when the file is no PNG.
bool pngSize(const std::filesystem::path& file, uint32_t& w, uint32_t& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width and height with 4 each. A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
    // PNG numbers have the high byte first, so the bytes 0, 0, 7, 128 give 1920 on a machine of
    // either byte order.
    auto be = [&](int at) { return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3]; };
    w = be(16), h = be(20);
    return true;
}

sky::ScenarioOutcome expectScreenshots(const sky::ScenarioArgs& a) {
    if (a.size() != 3) return {false, "write: expect screenshots COUNT WIDTH HEIGHT"};
    long long count = sky::scenarioWholeNumber(a.words(), 1, 0, 1000);
    long long w = sky::scenarioWholeNumber(a.words(), 2, 1, 1 << 20);
    long long h = sky::scenarioWholeNumber(a.words(), 3, 1, 1 << 20);
    // The wanted size is part of the pattern, so a well-formed name with another size counts as an
    // other name.
    std::regex name("screen_" + std::to_string(w) + "x" + std::to_string(h) +
                    "_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.png");
    long long found = 0;
    std::string detail;
    std::error_code ec;
    // With ec given, a folder that can't be opened yields no entries instead of throwing; the
    // result is then 0 found, which passes only for a COUNT of 0.
    for (const auto& e : std::filesystem::directory_iterator(sky::Paths::dataDir(), ec)) {
        std::string n = e.path().filename().string();
        // Files without the prefix are none of this check's business and aren't reported.
        if (n.rfind("screen_", 0) != 0) continue;
        if (!std::regex_match(n, name)) {
            detail += " other name " + n + ";";
            continue;
        }
        uint32_t pw = 0, ph = 0;
        if (!pngSize(e.path(), pw, ph)) {
            detail += " " + n + " is no PNG;";
            continue;
        }
        // Name and header must agree: this catches a file named for the wanted size whose picture
        // has another.
        if (pw != w || ph != h) {
            detail += " " + n + " is " + std::to_string(pw) + "x" + std::to_string(ph) + ";";
            continue;
        }
        ++found;
    }
    // Rejected files don't fail the check by themselves; they only miss from the count and are
    // listed in the detail.
    return {found == count, std::to_string(found) + " found;" + detail};
}

// Registers while statics are initialised, so nothing has to call into this code by name.
const bool registered = [] {
    sky::ScenarioExtensions::addExpectation("screenshots", expectScreenshots);
    return true;
}();

}  // namespace
}  // namespace stunts
