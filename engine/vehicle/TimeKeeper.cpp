/*
 * Shares the fixed step factor through statics that belong to the keeper that woke last.
 */
#include "engine/vehicle/TimeKeeper.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace sky {

SKY_REGISTER(TimeKeeper) {}

void TimeKeeper::awake() {
    factor_ = Time::fixedDeltaTime() / 0.01f;
    owner_ = this;
}

void TimeKeeper::onDestroy() {
    // An older keeper going away must not clear a newer one's factor.
    if (owner_ != this) return;
    owner_ = nullptr;
    factor_ = 0;
}

}  // namespace sky
