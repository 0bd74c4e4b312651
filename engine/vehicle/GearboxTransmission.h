#pragma once
// A gearbox. Gear index 0 is reverse, 1 neutral, 2 and up the forward gears 1, 2, ...
#include <vector>

#include "engine/vehicle/Transmission.h"

namespace sky {

class GearboxTransmission : public Transmission {
    SKY_TYPE(GearboxTransmission, Transmission)
public:
    std::vector<float> gears{-3.3f, 0.0f, 3.3f, 2.15f, 1.55f, 1.18f, 0.94f};  // by index
    int startGear = 2;
    float shiftDelay = 0.2f;     // seconds without drive while a gear changes
    float upshiftRpm = 0.9f;     // share of maxRpm
    float downshiftRpm = 0.45f;

    int currentGear() const { return gear_; }
    bool shifting() const { return shiftTimer_ > 0; }
    void shiftUp();
    void shiftDown();
    void setGear(int index);

    void awake() override;
    void simulate(float dt, const DriveState& state) override;
    float totalRatio() const override;
    bool manualDirection() const override { return !automatic; }

private:
    void shiftTo(int index);
    int gear_ = 2;
    float shiftTimer_ = 0;
};

}  // namespace sky
