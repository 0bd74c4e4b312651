#pragma once
// The scene's two colours of the cars' boost particles: every motor gives its boost
// flame the boost colour while boosting and the normal colour otherwise.
#include "engine/core/Color.h"
#include "engine/vehicle/BoostParticleColors.h"

namespace stunts {

class ChangeBoostParticlesColor : public sky::BoostParticleColors {
    SKY_TYPE(ChangeBoostParticlesColor, sky::BoostParticleColors)

public:
    sky::Color normalColor = sky::Color::white();
    sky::Color boostColor = sky::Color::white();

    sky::Color Normalolor() const { return normalColor; }
    sky::Color BoostColor_() const { return boostColor; }

    sky::Color normalParticleColor() const override { return Normalolor(); }
    sky::Color boostParticleColor() const override { return BoostColor_(); }
};

}  // namespace stunts
