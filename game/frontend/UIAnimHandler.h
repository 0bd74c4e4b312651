#pragma once
// A side panel that slides in and out (animator triggers "InAnim" and "OutAnim"). Its two
// buttons take turns: the one pressed stays disabled for the one-second slide, then hides
// and the other one shows.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Animator;
class AnimationClip;
class Button;
}  // namespace sky

namespace stunts {

class UIAnimHandler : public sky::Component {
    SKY_TYPE(UIAnimHandler, sky::Component)
public:
    sky::Ref<sky::Animator> anim;                      // taken on the first frame
    std::shared_ptr<sky::AnimationClip> sidePanelIn;   // not used
    std::shared_ptr<sky::AnimationClip> sidePanelOut;  // not used
    sky::Ref<sky::Button> inAnimBtn;
    sky::Ref<sky::Button> OutAnimBtn;

    void start() override;
    void InAnim_();
    void OutAnim();

    static constexpr float kSlideSeconds = 1.0f;

private:
    void slide(const char* trigger, const sky::Ref<sky::Button>& target, const sky::Ref<sky::Button>& other);
    sky::Routine swapButtons(sky::Ref<sky::Button> target, sky::Ref<sky::Button> other);
};

}  // namespace stunts
