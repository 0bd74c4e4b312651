#pragma once
// Three ways the car can steer: 0 normal (front wheels), 1 skid (loose rear, the rear
// wheels counter-steer a little: tight slides), 2 crab (all wheels turn the same way, the
// car moves sideways).
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Wheel;

class SteeringPresets : public Component {
    SKY_TYPE(SteeringPresets, Component)
public:
    int currentPreset() const { return preset_; }
    void setPreset(int index);  // wraps into 0..2
    void nextPreset();
    static constexpr int kPresetCount = 3;

    void start() override;
    void fixedUpdate() override;

private:
    struct Authored {
        Wheel* wheel;
        float steerFactor;
        float grip;
    };
    void apply();
    int preset_ = 0;
    int applied_ = -1;
    std::vector<Authored> authored_;
};

}  // namespace sky
