#pragma once
// Scrolls its renderer's main texture sideways with game time (conveyor belts, signs).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class MeshRenderer;
}

namespace stunts {

class Scrolling_Texture : public sky::Component {
    SKY_TYPE(Scrolling_Texture, sky::Component)

public:
    float tExture_fLoat_sPeed = 0.5f;  // texture widths a second
    sky::Ref<sky::MeshRenderer> rend;

    void start() override;
    void update() override;
};

}  // namespace stunts
