#pragma once
// Shapes a block field as the level loads: about one block in nine is taken away at
// random, every other one drops 3 s after it is first hit.
#include "engine/core/Component.h"

namespace stunts {

class RandomLevel : public sky::Component {
    SKY_TYPE(RandomLevel, sky::Component)

public:
    void start() override;
};

}  // namespace stunts
