#pragma once
// The achievement state as the panels read it from the store. A stored value out of its
// range or of the wrong type reads as the nearest valid state, with a log line, so a
// damaged store never breaks the ladder or pays a task twice.
#include <string>
#include <string_view>

namespace stunts {

namespace AchievementStore {

inline constexpr int kLastTier = 10;

int tier();                         // "TierNo", 0..10
bool slotDone(int slot);            // "Achievement" + slot is 1
bool skipped();                     // "Skip" is 1
bool ladderPaid();                  // the completion of the last tier has been offered
float counter(std::string_view key);  // a task counter (float)
std::string slotKey(int slot);

}  // namespace AchievementStore

}  // namespace stunts
