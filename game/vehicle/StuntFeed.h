#pragma once
// The stunt lines of the HUD in stunt mode: each landed stunt or drift of the player's car
// appears as a line ("Back Flip ×2 + Big Air 24 m  +850"), pushes the older ones up, stays
// lineLife seconds and fades out over the last fadeTime of them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Text;
}  // namespace sky

namespace stunts {

class VehicleMenu;

class StuntFeed : public sky::Component {
    SKY_TYPE(StuntFeed, sky::Component)

public:
    sky::Ref<VehicleMenu> menu;          // the spawner: stunt mode and the car's detector
    std::vector<sky::Ref<sky::Text>> lines;  // newest first
    float lineLife = 3.5f;
    float fadeTime = 1.0f;

    void update() override;

private:
    void push(const std::string& text);

    int seen_ = 0;
    std::vector<float> ages_;
};

}  // namespace stunts
