#pragma once
// The settings' flip-control switch on a car: off takes the air control away (flip power
// zero), on gives the car its own flip power back. Read when the car starts; the
// settings panel switches a car on the road at once.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace stunts {

class FlipSwitch : public sky::Component {
    SKY_TYPE(FlipSwitch, sky::Component)
public:
    // On until the player turns it off: today's cars have their air control.
    static constexpr int kDefault = 1;

    void start() override;
    void apply(bool on);

private:
    glm::vec3 ownPower_{0.0f};
    bool haveOwn_ = false;
};

}  // namespace stunts
