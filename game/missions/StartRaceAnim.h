#pragma once
// On the start camera: the fly-over's animation event moves the race on (missionState + 10).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class HeadToHeadRace;

class StartRaceAnim : public sky::Component {
    SKY_TYPE(StartRaceAnim, sky::Component)

public:
    sky::Ref<HeadToHeadRace> h2h;

    void start() override;
    void AnimationEvent__();
};

}  // namespace stunts
