#pragma once
// Marks a speed-trap gate in a course; the trap itself is measured by the course.
#include "engine/core/Component.h"

namespace stunts {

class SpeedTrap : public sky::Component {
    SKY_TYPE(SpeedTrap, sky::Component)
};

}  // namespace stunts
