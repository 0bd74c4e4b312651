#pragma once
// The full-screen fade around free-roam missions: an image whose animator has the states
// "FadeIn" and "FadeOut".
#include "engine/core/Component.h"

namespace stunts {

class FadeEffect : public sky::Component {
    SKY_TYPE(FadeEffect, sky::Component)
public:
    void FadeIn_anim();
    void FadeOut_anim();
    // Fade in, hold one second, fade out (for buttons and animation events).
    void FadeIn_Out();

private:
    void playState(const char* state);
    sky::Routine fadeInOut();
};

}  // namespace stunts
