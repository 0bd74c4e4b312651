#pragma once
// Keeps an object (a sign, a board) facing the player's car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
}

namespace stunts {

class LookAt : public sky::Component {
    SKY_TYPE(LookAt, sky::Component)

public:
    sky::Ref<sky::GameObject> car_;  // the object tagged "Car" when empty

    void fixedUpdate() override;
};

}  // namespace stunts
