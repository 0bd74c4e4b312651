#pragma once
// The career modes: from the stored "ModeSelected" name to the level offset (modeValue)
// and the last global level number of the mode (modeLimit), and the arithmetic that ties
// level buttons, build indices and unlock counters together.
#include <string>

namespace stunts::ModeLookup {

// "Classic" (0, 25), "Ramp" (25, 35), "Survival" (35, 45), "Gravity" (45, 55). Any other
// name leaves both numbers as they are and returns false.
bool apply(const std::string& modeName, int& modeValue, int& modeLimit);
// The same from the store's "ModeSelected" (default: empty text).
bool applyStored(int& modeValue, int& modeLimit);

inline int buildIndexOfLevel(int globalLevel) { return globalLevel + 2; }
inline int levelNumberInMode(int levelSelected, int modeValue) { return levelSelected - modeValue - 2; }
inline std::string unlockKey(const std::string& modeName) { return "LevelCompleted" + modeName; }

// The first build index that is not a career level, and the free-roam scene's index.
constexpr int kLastCareerBuildIndex = 57;
constexpr int kFreeRoamBuildIndex = 58;

}  // namespace stunts::ModeLookup
