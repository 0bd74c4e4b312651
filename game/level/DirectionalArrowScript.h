#pragma once
// The arrow that turns toward the next ring of the running mission. Its mesh is off
// until a course switches it on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Transform;
}

namespace stunts {

class DirectionalArrowScript : public sky::Component {
    SKY_TYPE(DirectionalArrowScript, sky::Component)

public:
    sky::Ref<sky::Transform> Target;
    float damping = 4.0f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    void CheckOnStatus(bool status);
};

}  // namespace stunts
