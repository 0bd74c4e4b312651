#pragma once
// skyway [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--seed N] [--scenario FILE]
//        [--frames N] [--frame-dt SECONDS] [--screenshot FILE] [--width W] [--height H]
//        [--promo-url URL] [--autopilot]
#include <optional>
#include <string>

namespace sky {

struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::string scene;  // index or name; empty: the boot scene
    std::optional<unsigned long long> seed;
    std::string scenario;
    long long frames = 0;  // 0: until the game quits
    float frameDt = 1.0f / 60.0f;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    std::string promoUrl;
    bool autopilot = false;
    bool help = false;

    // Returns an error text, or empty when the arguments are fine.
    std::string parse(int argc, char** argv);
    static const char* usage();
};

}  // namespace sky
