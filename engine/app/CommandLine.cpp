/*
 * Turns the argument list into the fields of CommandLine, stopping at the first problem and
 * returning its text. Options are read left to right into the defaults from the header, so a
 * repeated option keeps its last value. Rules that span several options are checked after the
 * loop, once the whole line is known.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace sky {
namespace {
// Succeeds when the whole text is one number that fits T. "12x" fails because parsing stops at the
// x, and from_chars also refuses leading spaces, a plus sign and, for unsigned types, a minus.
template <class T>
bool number(const char* text, T& out) {
    auto end = text + std::strlen(text);
    auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* CommandLine::usage() {
    return "usage: skyway [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--seed N] [--scenario FILE]\n"
           "              [--frames N] [--frame-dt SECONDS] [--screenshot FILE] [--width W] [--height H]\n"
           "              [--promo-url URL] [--autopilot [--mission N [--tier T]]] [--scene-file FILE]\n";
}

std::string CommandLine::parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the word after the option and moves i past it, so the main loop does not read it
        // as an option. A value that itself starts with dashes is taken as it stands.
        auto value = [&](const char*& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") headless = true;
        else if (a == "--autopilot") autopilot = true;
        else if (a == "--help" || a == "-h") help = true;
        else if (a == "--data-dir") { if (!value(v)) return a + " needs a folder"; dataDir = v; }
        else if (a == "--scene") {
            if (!value(v)) return a + " needs a build index or name";
            scene = v;
            // A text of digits too large for an int, such as 99999999999, is an error and not a
            // scene name. A real name leaves sceneIndex at -1.
            if (!scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos && !number(v, sceneIndex))
                return "--scene: the build index " + scene + " is out of range";
        }
        else if (a == "--scene-file") { if (!value(v)) return a + " needs a file"; sceneFile = v; }
        else if (a == "--scenario") { if (!value(v)) return a + " needs a file"; scenario = v; }
        else if (a == "--screenshot") { if (!value(v)) return a + " needs a file"; screenshot = v; }
        else if (a == "--promo-url") { if (!value(v)) return a + " needs an address"; promoUrl = v; }
        else if (a == "--seed") {
            unsigned long long s;
            if (!value(v) || !number(v, s)) return "--seed needs a whole number";
            seed = s;
        } else if (a == "--frames") {
            if (!value(v) || !number(v, frames) || frames < 0)
                return "--frames needs a whole number from 0 to " + std::to_string(std::numeric_limits<long long>::max());
        } else if (a == "--mission") {
            if (!value(v) || !number(v, mission) || mission < 0) return "--mission needs a mission index (0 or more)";
        } else if (a == "--tier") {
            if (!value(v) || !number(v, tier) || tier < 0 || tier > 2) return "--tier needs 0, 1 or 2";
        } else if (a == "--width") {
            if (!value(v) || !number(v, width) || width <= 0 || width > kMaxSide)
                return "--width needs a whole number from 1 to " + std::to_string(kMaxSide);
        } else if (a == "--height") {
            if (!value(v) || !number(v, height) || height <= 0 || height > kMaxSide)
                return "--height needs a whole number from 1 to " + std::to_string(kMaxSide);
        } else if (a == "--frame-dt") {
            if (!value(v)) return "--frame-dt needs seconds";
            // stof throws for text that is no number and for one out of range; both become the
            // same message.
            try {
                frameDt = std::stof(v);
            } catch (...) {
                return "--frame-dt needs seconds";
            }
            // Written as a negation so that NaN, which stof accepts and which fails both
            // comparisons, is refused too.
            if (!(frameDt > 0 && frameDt <= 1)) return "--frame-dt must be above 0 and at most 1";
        } else {
            return "unknown option " + a;
        }
    }
    // Checked here so that --mission 3 --autopilot works in either order.
    if (mission >= 0 && !autopilot) return "--mission is driven by the autopilot: add --autopilot";
    // Tier 0 is also the default, so giving it without a mission goes unnoticed.
    if (tier > 0 && mission < 0) return "--tier needs --mission";
    return {};
}

}  // namespace sky
