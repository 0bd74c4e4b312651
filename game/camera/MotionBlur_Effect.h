#pragma once
// Speed feedback over the HUD: speed streaks that show more the faster the car goes, and
// while boosting a boost overlay that closes in from 2.5 to 1.5 times its size over a
// second (and opens out again after, fading with the ramp) and the camera's radial blur.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Image;
class Motor;
class RadialBlur;
}  // namespace sky

namespace stunts {

class ShownSpeed;
class BoostRequest;

class MotionBlur_Effect : public sky::Component {
    SKY_TYPE(MotionBlur_Effect, sky::Component)

public:
    static constexpr float kMaxBlur = 0.12f;

    std::vector<sky::Ref<sky::Image>> images_MBlur;  // [0] speed streaks, [1] boost overlay
    sky::Ref<sky::Motor> motor_;
    sky::Ref<sky::RadialBlur> blur_;
    float boostActiveTime = 0;  // the boost ramp, seconds
    float blurIntensity = 0;

    void start() override;
    void update() override;
    void FindMotor();  // the car is spawned on the first frame; looked up a little later

private:
    sky::Ref<sky::Component> vp_, mobileInput_;  // the parent's VehicleMenu and MobileInput
    const ShownSpeed* speed() const;
    const BoostRequest* boostButton() const;
};

}  // namespace stunts
