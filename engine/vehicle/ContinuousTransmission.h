#pragma once
// A continuously variable transmission: the ratio slides between its limits to keep the
// engine near its best revs. Negative while driving backwards.
#include "engine/vehicle/Transmission.h"

namespace sky {

class ContinuousTransmission : public Transmission {
    SKY_TYPE(ContinuousTransmission, Transmission)
public:
    float minRatio = 0.75f;
    float maxRatio = 3.3f;
    float targetRpm = 0.72f;     // share of maxRpm the ratio aims for at full throttle
    float ratioResponse = 4;     // per second

    float currentRatio() const { return ratio_; }

    void simulate(float dt, const DriveState& state) override;
    float totalRatio() const override { return ratio_ * finalDrive; }

private:
    float ratio_ = 3.3f;
};

}  // namespace sky
