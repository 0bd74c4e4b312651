#pragma once
// Sits on the gem pick-ups of older scenes and does nothing; kept so they still load.
#include "engine/core/Component.h"

namespace stunts {

class GemlookAtCar : public sky::Component {
    SKY_TYPE(GemlookAtCar, sky::Component)
};

}  // namespace stunts
