/*
 * Registers the fields of an achievement record with the reflection builder, under the same names
 * as in C++.
 */
#include "game/vehicle/Achievement.h"

#include "engine/core/Reflect.h"

namespace stunts {

void Achievement::reflect(sky::RecordBuilder<Achievement>& r) {
    r.field("statement_", &Achievement::statement_);
    r.field("reward_", &Achievement::reward_);
    r.field("achievementValue", &Achievement::achievementValue);
    r.field("playerPref_", &Achievement::playerPref_);
}

}  // namespace stunts
