/*
 * Times one showing of the popup in a coroutine that each enable starts afresh and that ends by
 * switching its own object off.
 */
#include "game/level/ScorePopUp.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(ScorePopUp) { t.field("anim_", &ScorePopUp::anim_); }

void ScorePopUp::start() { anim_ = getComponent<sky::Animation>(); }

void ScorePopUp::onEnable() { startCoroutine(ScorePopUp_()); }

sky::Routine ScorePopUp::ScorePopUp_() {
    co_await sky::WaitForSeconds(kShown);
    // Covers the case where start has not filled the handle; without an animation the popup still
    // hides on time.
    if (!anim_) anim_ = getComponent<sky::Animation>();
    if (sky::Animation* a = anim_.get()) a->play("ScorePopUp Disable");
    co_await sky::WaitForSeconds(kClosing);
    gameObject().setActive(false);
}

}  // namespace stunts
