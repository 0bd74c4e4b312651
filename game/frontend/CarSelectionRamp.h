#pragma once
// A showroom surface: a car that lands on it may move only across it, never along Z.
#include "engine/core/Component.h"

namespace stunts {

class CarSelectionRamp : public sky::Component {
    SKY_TYPE(CarSelectionRamp, sky::Component)
public:
    void onCollisionEnter(const sky::Collision& collision) override;
};

}  // namespace stunts
