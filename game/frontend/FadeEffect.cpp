#include "game/frontend/FadeEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(FadeEffect) {
    t.method("FadeIn_anim", &FadeEffect::FadeIn_anim);
    t.method("FadeOut_anim", &FadeEffect::FadeOut_anim);
    t.method("FadeIn_Out", &FadeEffect::FadeIn_Out);
}

void FadeEffect::playState(const char* state) {
    sky::Animator* anim = getComponent<sky::Animator>();
    if (!anim) {
        sky::Log::warning(describe() + ": no animator to play " + state);
        return;
    }
    // Restart the state even when it is the one showing: each call is a new fade.
    anim->play(state, 0.0f);
}

void FadeEffect::FadeIn_anim() { playState("FadeIn"); }
void FadeEffect::FadeOut_anim() { playState("FadeOut"); }
void FadeEffect::FadeIn_Out() { startCoroutine(fadeInOut()); }

sky::Routine FadeEffect::fadeInOut() {
    FadeIn_anim();
    co_await sky::WaitForSeconds{1.0f};
    FadeOut_anim();
}

}  // namespace stunts
