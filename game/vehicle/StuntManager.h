#pragma once
// The level's stunt settings: score and boost rates and the stunt set. On its first frame
// it publishes them to the statics every car's detector reads (the last one to start wins).
#include <vector>

#include "engine/core/Component.h"
#include "game/vehicle/Stunt.h"

namespace stunts {

class StuntManager : public sky::Component {
    SKY_TYPE(StuntManager, sky::Component)

public:
    float driftScoreRate = 0;
    float driftConnectDelay = 0;
    float driftBoostAdd = 0;
    float jumpScoreRate = 0;
    float jumpBoostAdd = 0;
    std::vector<Stunt> stunts;

    static inline float driftScoreRateStatic = 0;
    static inline float driftConnectDelayStatic = 0;
    static inline float driftBoostAddStatic = 0;
    static inline float jumpScoreRateStatic = 0;
    static inline float jumpBoostAddStatic = 0;
    static inline std::vector<Stunt> stuntsStatic;

    void start() override;
};

}  // namespace stunts
