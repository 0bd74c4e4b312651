#include "game/camera/CameraAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(CameraAnimator) { t.field("animator_", &CameraAnimator::animator_); }

// The first enabling comes before the first frame, so the animator is looked up here too.
void CameraAnimator::onEnable() {
    if (!animator_) animator_ = getComponent<sky::Animator>();
    sky::Animator* a = animator_.get();
    if (!a) {
        sky::Log::warning("CameraAnimator on " + gameObject().path() + ": no animator; the start camera stays put");
        return;
    }
    a->play(kFlyOver, 0.0f);
}

void CameraAnimator::start() {
    if (!animator_) animator_ = getComponent<sky::Animator>();
}

}  // namespace stunts
