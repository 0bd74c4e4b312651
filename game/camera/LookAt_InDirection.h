#pragma once
// Keeps a mission ring turned toward the car about its vertical axis until the car is
// close, then leaves it with its last facing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Transform;
}

namespace stunts {

class LookAt_InDirection : public sky::Component {
    SKY_TYPE(LookAt_InDirection, sky::Component)

public:
    sky::Ref<sky::Transform> target;  // the car
    std::string missionType;          // "Stunt" rings stop turning closer in

    void start() override;
    void fixedUpdate() override;
};

}  // namespace stunts
