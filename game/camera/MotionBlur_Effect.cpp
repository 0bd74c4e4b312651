/*
 * Drives the speed effects on screen: streaks that grow denser with the shown speed, and a blur
 * and an overlay while a boost runs. start() finds the blur, and the speed and button sources on
 * the parent object; the motor is looked up a little later. update() sets the images from them
 * each frame, with boostActiveTime as the ramp behind the overlay. A missing source counts as zero
 * speed or no boost.
 */
#include "game/camera/MotionBlur_Effect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RadialBlur.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/Motor.h"
#include "game/camera/SpeedEffectSources.h"

namespace stunts {

SKY_REGISTER(MotionBlur_Effect) {
    t.field("images_MBlur", &MotionBlur_Effect::images_MBlur);
    t.field("motor_", &MotionBlur_Effect::motor_);
    t.field("blur_", &MotionBlur_Effect::blur_);
    t.field("boostActiveTime", &MotionBlur_Effect::boostActiveTime);
    t.field("blurIntensity", &MotionBlur_Effect::blurIntensity);
    t.method("FindMotor", &MotionBlur_Effect::FindMotor);
}

namespace {
constexpr float kStreaksFullAt = 200;   // mph at which the streaks are fully opaque
constexpr float kBlurPerMph = 1.0f / 2000;
constexpr float kOverlayWide = 2.5f;     // boost overlay scale as a boost starts

// Matches a component by the interface it implements and returns it as a plain Component, which is
// why speed() and boostButton() cast again.
template <class I> sky::Component* parentComponent(sky::GameObject* parent) {
    if (!parent) return nullptr;
    for (auto& c : parent->components())
        if (dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}
}  // namespace

void MotionBlur_Effect::start() {
    if (!blur_) blur_ = sky::GameObject::findObjectOfType<sky::RadialBlur>();
    sky::GameObject* parent = gameObject().parent();
    vp_ = parentComponent<ShownSpeed>(parent);
    mobileInput_ = parentComponent<BoostRequest>(parent);
    invoke("FindMotor", 0.2f);
}

void MotionBlur_Effect::FindMotor() {
    if (!motor_) motor_ = sky::GameObject::findObjectOfType<sky::Motor>();
}

const ShownSpeed* MotionBlur_Effect::speed() const { return dynamic_cast<const ShownSpeed*>(vp_.get()); }
const BoostRequest* MotionBlur_Effect::boostButton() const {
    return dynamic_cast<const BoostRequest*>(mobileInput_.get());
}

void MotionBlur_Effect::update() {
    float dt = sky::Time::deltaTime();
    float mph = speed() ? speed()->shownSpeedMph() : 0.0f;
    if (!images_MBlur.empty())
        if (sky::Image* streaks = images_MBlur[0].get())
            streaks->color = sky::Color(1, 1, 1, std::clamp(mph / kStreaksFullAt, 0.0f, 1.0f));

    bool held = (boostButton() && boostButton()->boostHeld()) || sky::Input::getKey("n");
    sky::Motor* motor = motor_.get();
    // Needs both the button and a motor that is really boosting; holding the button without a
    // boost fades the overlay out.
    if (held && motor && motor->boosting()) {
        // Up to a full second's ramp, no further, so the overlay rests at 1.5.
        if (boostActiveTime < 1) boostActiveTime = std::min(1.0f, boostActiveTime + dt);
        // 100 mph gives 0.05 before the clamp.
        blurIntensity = mph * kBlurPerMph;
        if (sky::RadialBlur* b = blur_.get()) b->intensity = std::clamp(blurIntensity, 0.0f, kMaxBlur);
    } else if (boostActiveTime >= 0) {
        // Runs to just below 0 and then stops, so time spent out of a boost does not build up and
        // delay the next ramp.
        boostActiveTime -= dt;
        if (sky::RadialBlur* b = blur_.get()) b->intensity = 0;
    }
    if (images_MBlur.size() > 1)
        if (sky::Image* overlay = images_MBlur[1].get()) {
            // With the ramp at 0.4 the scale is 2.5 - 0.4 = 2.1 and the alpha 0.4; after the boost
            // both run back the same way.
            if (boostActiveTime > 0) overlay->transform().setLocalScale(glm::vec3(kOverlayWide - boostActiveTime));
            // Faded with the ramp: out of a boost it is not drawn at all (a full-screen
            // overlay costs the software rasteriser every frame).
            overlay->color.a = std::clamp(boostActiveTime, 0.0f, 1.0f);
        }
}

}  // namespace stunts
