#pragma once
// A prop that is gone a fixed time after the car first hits it.
#include "engine/core/Component.h"

namespace stunts {

class DestroyObjafterCollision : public sky::Component {
    SKY_TYPE(DestroyObjafterCollision, sky::Component)

public:
    float destroyAfter = 3.0f;
    bool isTriggered = false;

    void onCollisionEnter(const sky::Collision& c) override;
};

}  // namespace stunts
