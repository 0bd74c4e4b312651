/*
 * Plays a panel's slide and swaps its two buttons once the slide time is over. Both public methods
 * go through slide(), which fires the animator trigger and starts the swap coroutine; they differ
 * only in the trigger and in which button counts as pressed.
 */
#include "game/frontend/UIAnimHandler.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace stunts {

SKY_REGISTER(UIAnimHandler) {
    t.field("anim", &UIAnimHandler::anim);
    t.field("sidePanelIn", &UIAnimHandler::sidePanelIn);
    t.field("sidePanelOut", &UIAnimHandler::sidePanelOut);
    t.field("inAnimBtn", &UIAnimHandler::inAnimBtn);
    t.field("OutAnimBtn", &UIAnimHandler::OutAnimBtn);
    t.method("InAnim_", &UIAnimHandler::InAnim_);
    t.method("OutAnim", &UIAnimHandler::OutAnim);
}

void UIAnimHandler::start() { anim = getComponent<sky::Animator>(); }

void UIAnimHandler::InAnim_() { slide("InAnim", inAnimBtn, OutAnimBtn); }
void UIAnimHandler::OutAnim() { slide("OutAnim", OutAnimBtn, inAnimBtn); }

void UIAnimHandler::slide(const char* trigger, const sky::Ref<sky::Button>& target, const sky::Ref<sky::Button>& other) {
    // A missing animator only logs a warning; the buttons still swap.
    if (sky::Animator* a = anim.get()) a->setTrigger(trigger);
    else sky::Log::warning(describe() + ": no animator for " + trigger);
    startCoroutine(swapButtons(target, other));
}

// The references are taken by value because the coroutine runs on after slide() has returned.
sky::Routine UIAnimHandler::swapButtons(sky::Ref<sky::Button> target, sky::Ref<sky::Button> other) {
    if (sky::Button* b = target.get()) b->interactable = false;
    co_await sky::WaitForSeconds{kSlideSeconds};
    if (sky::Button* b = target.get()) {
        // Made usable again before it hides, or it would come back disabled on its next turn.
        b->interactable = true;
        b->gameObject().setActive(false);
    }
    if (sky::Button* b = other.get()) b->gameObject().setActive(true);
}

}  // namespace stunts
