#pragma once
// A thrust ball: every physics step pushes its rigid body along the ball's own up axis.
// A Ballz without a rigid body on its object is refused as the scene loads.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Rigidbody;
}

namespace stunts {

class Ballz : public sky::Component {
    SKY_TYPE(Ballz, sky::Component)

public:
    float thrust = 0;  // newtons

    void start() override;
    void fixedUpdate() override;

private:
    sky::Ref<sky::Rigidbody> body_;
};

}  // namespace stunts
