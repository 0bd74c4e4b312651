#pragma once
// Plays one chosen state of its object's animator as the object starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Animator;
}

namespace stunts {

class AnimationHandler : public sky::Component {
    SKY_TYPE(AnimationHandler, sky::Component)

public:
    sky::Ref<sky::Animator> anim;
    std::vector<std::string> animClips;
    int animClipIndex = 0;

    void start() override;
};

}  // namespace stunts
