/*
 * Checks the chosen clip index against the list and plays that state once as the object starts, on
 * the animator the scene set or else the one on the same object.
 */
#include "game/camera/AnimationHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(AnimationHandler) {
    t.field("anim", &AnimationHandler::anim);
    t.field("animClips", &AnimationHandler::animClips);
    t.field("animClipIndex", &AnimationHandler::animClipIndex);
}

void AnimationHandler::start() {
    if (!anim) anim = gameObject().getComponent<sky::Animator>();
    sky::Animator* a = anim.get();
    if (!a) return;
    // With an empty list even the default index 0 is out of range, so this check also covers a
    // component nobody filled in.
    if (animClipIndex < 0 || animClipIndex >= (int)animClips.size()) {
        sky::Log::warning("AnimationHandler on " + gameObject().path() + ": no state at index " +
                          std::to_string(animClipIndex) + " of " + std::to_string(animClips.size()));
        return;
    }
    a->play(animClips[animClipIndex]);
}

}  // namespace stunts
