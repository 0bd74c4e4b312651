/*
 * Overrules, at each update(), whatever time scale other code has set since.
 */
#include "game/camera/testTime.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace stunts {

SKY_REGISTER(testTime) { t.field("time", &testTime::time); }

void testTime::update() { sky::Time::setTimeScale(time); }

}  // namespace stunts
