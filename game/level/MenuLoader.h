#pragma once
namespace stunts {

// Leaving a level for another scene through the loading screen: a copy of the template
// "loading screen canvas" is made and sent "LoadLevel" with the build index. Without that
// template the scene is loaded directly, so the way home never dead-ends.
void loadThroughLoadingCanvas(int buildIndex);

inline constexpr int kMainMenuBuildIndex = 1;

}  // namespace stunts
