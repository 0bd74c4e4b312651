#pragma once
// Level-building tool (run by hand from the inspector): drops every child onto whatever
// is under it, and stretches this object up to the ceiling.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace stunts {

class ObjectsPosRayCast : public sky::Component {
    SKY_TYPE(ObjectsPosRayCast, sky::Component)

public:
    static constexpr float kReach = 500.0f;

    sky::RaycastHit hit;
    float ScaleToSet = kReach;

    void HitRaycast_();
    void ChangeScale();
};

}  // namespace stunts
