#pragma once
// Where a reward is granted: the level HUD ("CanvasManager_") or the main menu
// ("MainMenu"). Until those screens register static instances, the dispatch finds them
// by class name among the active components; this is the one place to change when
// they do.
#include <string_view>

namespace sky {
class Component;
}

// The first active component of that class; nullptr when the screen is not loaded.
sky::Component* findRewardScreen(std::string_view className);

// Calls `method` on that screen. When the screen is not loaded, or it has no such
// method, logs why and returns false: the reward is skipped.
bool callRewardScreen(std::string_view className, std::string_view method, std::string_view reward);
