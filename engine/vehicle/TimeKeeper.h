#pragma once
// Keeps the vehicle package's step factor: the fixed step length at scene start divided
// by 0.01 (2 for the game's 0.02 s step). 0 until a time keeper has woken in the scene.
#include "engine/core/Component.h"

namespace sky {

class TimeKeeper : public Component {
    SKY_TYPE(TimeKeeper, Component)
public:
    static float fixedTimeFactor() { return factor_; }
    void awake() override;
    void onDestroy() override;

private:
    static inline float factor_ = 0;
    static inline const TimeKeeper* owner_ = nullptr;
};

}  // namespace sky
