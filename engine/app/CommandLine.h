#pragma once
// skyway [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--seed N] [--scenario FILE]
//        [--frames N] [--frame-dt SECONDS] [--screenshot FILE] [--width W] [--height H]
//        [--promo-url URL] [--autopilot [--mission N [--tier T]]] [--scene-file FILE]
#include <optional>
#include <string>

namespace sky {

struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::string scene;  // index or name; empty: the boot scene
    int sceneIndex = -1;  // `scene` as a build index, when it is one
    // A scene file outside the build list (checking content by hand); wins over `scene`.
    std::string sceneFile;
    std::optional<unsigned long long> seed;
    std::string scenario;
    long long frames = 0;  // 0: until the game quits
    float frameDt = 1.0f / 60.0f;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    static constexpr int kMaxSide = 16384;  // widest window or screenshot, in pixels
    std::string promoUrl;
    bool autopilot = false;
    int mission = -1;  // a free-roam mission for the autopilot to drive; -1: none
    int tier = 0;      // its difficulty tier, 0 to 2
    bool help = false;

    // Returns an error text, or empty when the arguments are fine.
    std::string parse(int argc, char** argv);
    static const char* usage();
};

}  // namespace sky
