#pragma once
// One task of the achievement ladder: what it asks, the stored counter that measures it,
// the value to reach and the cash it pays.
#include <string>

namespace sky {
template <class R>
class RecordBuilder;
}  // namespace sky

namespace stunts {

struct Achievement {
    std::string statement_;    // shown to the player, exactly as written
    int reward_ = 0;           // cash
    int achievementValue = 0;  // target
    std::string playerPref_;   // stored float counter

    static void reflect(sky::RecordBuilder<Achievement>& r);
};

}  // namespace stunts
