#pragma once
// Mutes or unmutes the car's six sound objects by the stored sound switch, read once when
// the car starts: a change of the switch reaches the next car.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CarSound : public sky::Component {
    SKY_TYPE(CarSound, sky::Component)
public:
    sky::Ref<sky::GameObject> tirescreech;
    sky::Ref<sky::GameObject> wheelsnd;
    sky::Ref<sky::GameObject> crashsnd;
    sky::Ref<sky::GameObject> boostsnd;
    sky::Ref<sky::GameObject> glassbreaksnd;
    sky::Ref<sky::GameObject> engine;

    void start() override;
    void SoundON();
    void SoundOff();

private:
    void setMuted(bool muted);
};

}  // namespace stunts
