#pragma once
// A test fixture for gravity: every frame it sets the world's gravity to one unit up
// (`check`) or down, a magnitude of 1 rather than the usual 9.81.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class Gravitytest : public sky::Component {
    SKY_TYPE(Gravitytest, sky::Component)

public:
    bool check = false;
    sky::Ref<sky::GameObject> car;  // the car, looked up on creation and kept

    void start() override;
    void update() override;
};

}  // namespace stunts
