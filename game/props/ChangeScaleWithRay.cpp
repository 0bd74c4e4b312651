/*
 * Sets the height through stretchToCeiling() and then starts widen(), which grows the local x
 * scale over the following frames.
 */
#include "game/props/ChangeScaleWithRay.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/props/Ceiling.h"

namespace stunts {

SKY_REGISTER(ChangeScaleWithRay) {
    t.field("ScaleToSet", &ChangeScaleWithRay::ScaleToSet);
    t.field("initscale", &ChangeScaleWithRay::initscale);
    t.field("finalScale", &ChangeScaleWithRay::finalScale);
}

void ChangeScaleWithRay::start() {
    ScaleToSet = stretchToCeiling(transform(), kReach);
    startCoroutine(widen());
}

sky::Routine ChangeScaleWithRay::widen() {
    co_await sky::WaitForEndOfFrame();
    // Copied once, after the height is set, because each pass below writes the whole vector back.
    glm::vec3 scale = transform().localScale();
    for (float t = 0; t <= 1;) {
        scale.x = initscale + (finalScale - initscale) * t;
        // Advanced after use, so the first pass writes exactly initscale.
        t += sky::Time::deltaTime();
        transform().setLocalScale(scale);
        co_await sky::WaitForEndOfFrame();
    }
}

}  // namespace stunts
