#pragma once
// On an opponent's car until the race starts: the accelerator held fully down every frame,
// so the opponents wait on the grid revving. The start removes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class VehicleRoot;
}

namespace stunts {

class AIcontrolToggle : public sky::Component {
    SKY_TYPE(AIcontrolToggle, sky::Component)

public:
    sky::Ref<sky::VehicleRoot> vp;

    void update() override;
};

}  // namespace stunts
