#pragma once
// The on-screen steering wheel of the "Steer" control set. It turns under the finger
// (up to 270 degrees either way), springs back when let go, and feeds its angle to the
// touch controls every frame as a steering value of -1..1.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace sky

namespace stunts {

class MobileInput;

class SteeringWheelWidget : public sky::Component {
    SKY_TYPE(SteeringWheelWidget, sky::Component)

public:
    sky::Ref<sky::GameObject> wheelObject;
    sky::Ref<sky::Image> wheelImage;
    sky::Ref<sky::RectTransform> wheelRect;
    sky::Ref<sky::CanvasGroup> wheelCanvasGroup;
    float input = 0;
    float wheelAngle = 0;           // degrees, positive clockwise
    float maximumAngle = 270;
    float resetSpeed = 20;          // degrees per frame back toward the centre
    float deadZoneRadius = 5;       // screen units around the centre that do not turn it
    float prevTouchAngle = 0;
    float touchAngle = 0;
    bool pressed = false;
    glm::vec2 wheelCentre{0.0f};
    glm::vec2 touchPosition{0.0f};
    sky::Ref<MobileInput> mobileInput;

    void start() override;
    void update() override;
    void onDisable() override;

    // The wheel's output for an angle: angle / maximum, to two decimals, halves to even.
    static float outputFor(float angle, float maximumAngle);
    // Degrees between the screen's up direction and `offset` (screen pixels, y down).
    static float angleFromUp(const glm::vec2& offset);

private:
    void readParts();
    bool listening_ = false;
};

}  // namespace stunts
