#pragma once
// The game over the shipped content, as a returning player starts it, for the benchmarks
// that load scenes: a fresh store in a temporary data folder (made current, "IsFirstTime"
// set), the build list, time from zero and a headless game loop. All of it goes, the
// folder too, when the world does.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class GameLoop;
class KeyValueStore;
class RenderSystem;
class Window;
}  // namespace sky

namespace bench {

struct BenchWorld {
    explicit BenchWorld(bool headless = true);
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    std::filesystem::path data;
    std::unique_ptr<sky::KeyValueStore> store;
    std::unique_ptr<sky::GameLoop> loop;
};

// Classic level 1 chosen at a stored quality ("Quality", shadows with high), drawn in a
// 1280x720 window with vsync off, as the windowed frame benchmarks draw it. Without a window
// or GL, renderer stays null and error says why.
struct WindowedCareer : BenchWorld {
    explicit WindowedCareer(int quality);
    ~WindowedCareer();

    std::unique_ptr<sky::Window> window;
    sky::RenderSystem* renderer = nullptr;
    std::string error;
};

double median(std::vector<double> v);
// Processor time of every thread of the process (the rasteriser's too), in ms.
double processCpuMs();
// Processor time of the calling thread alone (the game's update and draw calls), in ms.
double threadCpuMs();
double ms(std::chrono::steady_clock::duration d);

}  // namespace bench
