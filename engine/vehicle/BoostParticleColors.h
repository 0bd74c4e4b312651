#pragma once
// The scene's pair of boost particle colours. The game's own component derives from this;
// every motor takes its colours from the first one in the scene.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sky {

class BoostParticleColors : public Component {
    SKY_TYPE(BoostParticleColors, Component)
public:
    virtual Color normalParticleColor() const = 0;
    virtual Color boostParticleColor() const = 0;
};

}  // namespace sky
