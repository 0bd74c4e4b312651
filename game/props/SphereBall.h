#pragma once
// A ball that removes itself once the car has climbed to within `destoryDistance` of its
// height (checked every physics step).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class SphereBall : public sky::Component {
    SKY_TYPE(SphereBall, sky::Component)

public:
    float destoryDistance = 0;
    sky::Ref<sky::GameObject> car;  // found by the tag "Car" on the first frame

    void start() override;
    void fixedUpdate() override;
};

}  // namespace stunts
