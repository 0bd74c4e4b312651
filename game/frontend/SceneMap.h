#pragma once
// The build indices and scene names the front end relies on. Career level N is build
// index N + 2 (ModeLookup); free roam sits after the last career level.
#include "game/state/ModeLookup.h"

namespace stunts::SceneMap {

constexpr int kBootBuildIndex = 0;
constexpr int kMenuBuildIndex = 1;
constexpr int kFirstRunBuildIndex = 2;
constexpr int kFreeRoamBuildIndex = ModeLookup::kFreeRoamBuildIndex;

inline constexpr const char* kMenuSceneName = "Main Menu";
inline constexpr const char* kLevelSelectionSceneName = "Level Selection";

// The template every long scene change goes through.
inline constexpr const char* kLoadingCanvas = "loading screen canvas";

}  // namespace stunts::SceneMap
