/*
 * Gives each wheel the steerFactor and gripMultiplier of the chosen preset, worked out from the
 * values the wheel had when first seen. start applies it once, and fixedUpdate applies it again
 * when the preset or the number of wheels has changed.
 */
#include "engine/vehicle/SteeringPresets.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

namespace sky {

SKY_REGISTER(SteeringPresets) {
    t.field("preset", &SteeringPresets::preset_);
    t.method("setPreset", &SteeringPresets::setPreset);
    t.method("nextPreset", &SteeringPresets::nextPreset);
}

// The second modulo brings negative numbers into range: -1 gives (-1 + 3) % 3 = 2.
void SteeringPresets::setPreset(int index) { preset_ = ((index % kPresetCount) + kPresetCount) % kPresetCount; }
void SteeringPresets::nextPreset() { setPreset(preset_ + 1); }

void SteeringPresets::start() { apply(); }

void SteeringPresets::fixedUpdate() {
    VehicleRoot* root = getComponentInParent<VehicleRoot>();
    if (applied_ != preset_ || !root || root->wheels().size() != authored_.size()) apply();
}

void SteeringPresets::apply() {
    // preset_ is also a registered field, so a value that bypassed setPreset is wrapped here.
    setPreset(preset_);
    VehicleRoot* root = getComponentInParent<VehicleRoot>();
    if (!root) return;
    std::vector<Authored> now;
    // A known wheel keeps its first recorded values, because its current ones may already carry a
    // preset.
    for (Wheel* w : root->wheels()) {
        auto it = std::find_if(authored_.begin(), authored_.end(), [&](const Authored& a) { return a.wheel == w; });
        now.push_back(it != authored_.end() ? *it : Authored{w, w->steerFactor, w->gripMultiplier});
    }
    authored_ = now;
    for (const Authored& a : authored_) {
        Wheel& w = *a.wheel;
        bool front = w.isFront();
        w.steerFactor = a.steerFactor;
        w.gripMultiplier = a.grip;
        if (preset_ == 1) {  // skid: the rear lets go and counter-steers a little
            if (front) w.gripMultiplier = a.grip * 0.9f;
            else w.steerFactor = -0.35f, w.gripMultiplier = a.grip * 0.6f;
        } else if (preset_ == 2 && !front) {  // crab: the rear follows the front
            w.steerFactor = 1.0f;
        }
    }
    applied_ = preset_;
}

}  // namespace sky
