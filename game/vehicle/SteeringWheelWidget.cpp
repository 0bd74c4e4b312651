/*
 * Turns finger movement around the wheel's centre into a wheel angle and a steering value. The
 * pointer listeners only record where the finger is and whether it is down; update() does the
 * turning, the spring back and the drawing, then passes the rounded output through ControlTuning
 * to MobileInput. The angle builds up from the change between two frames, so the wheel can be
 * gripped anywhere.
 */
#include "game/vehicle/SteeringWheelWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/ControlTuning.h"
#include "game/vehicle/MobileInput.h"

namespace stunts {

SKY_REGISTER(SteeringWheelWidget) {
    t.field("wheelObject", &SteeringWheelWidget::wheelObject);
    t.field("wheelImage", &SteeringWheelWidget::wheelImage);
    t.field("wheelRect", &SteeringWheelWidget::wheelRect);
    t.field("wheelCanvasGroup", &SteeringWheelWidget::wheelCanvasGroup);
    t.field("input", &SteeringWheelWidget::input);
    t.field("wheelAngle", &SteeringWheelWidget::wheelAngle);
    t.field("maximumAngle", &SteeringWheelWidget::maximumAngle);
    t.field("resetSpeed", &SteeringWheelWidget::resetSpeed);
    t.field("deadZoneRadius", &SteeringWheelWidget::deadZoneRadius);
    t.field("prevTouchAngle", &SteeringWheelWidget::prevTouchAngle);
    t.field("touchAngle", &SteeringWheelWidget::touchAngle);
    t.field("pressed", &SteeringWheelWidget::pressed);
    t.field("wheelCentre", &SteeringWheelWidget::wheelCentre);
    t.field("touchPosition", &SteeringWheelWidget::touchPosition);
    t.field("mobileInput", &SteeringWheelWidget::mobileInput);
}

// The result is unsigned, 0 to 180: a finger straight right and one straight left of the centre
// both give 90, and the caller tells the sides apart by x.
float SteeringWheelWidget::angleFromUp(const glm::vec2& offset) {
    float len = glm::length(offset);
    // At the centre there is no direction, and dividing by the length would fail.
    if (len < 1e-6f) return 0.0f;
    // Up on screen is -y in pixel space.
    float c = std::clamp(-offset.y / len, -1.0f, 1.0f);
    // The clamp above matters here: rounding can push the cosine just past 1, and acos would
    // return NaN.
    return glm::degrees(std::acos(c));
}

// With a maximum of 270, an angle of 33.75 is 12.5 hundredths and goes to the even 0.12, while
// 101.25 is 37.5 and goes to 0.38. The maximum must not be zero.
float SteeringWheelWidget::outputFor(float angle, float maximumAngle) {
    double hundredths = (double)angle / (double)maximumAngle * 100.0;
    // Halves go to the even neighbour.
    double whole = std::floor(hundredths);
    double rest = hundredths - whole;
    // The remainder is compared with zero, not one, because fmod gives -1 for a negative odd
    // number: -12.5 has floor -13 and is raised to -12.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return (float)(whole / 100.0);
}

// Read again every frame, so the centre follows the wheel when the layout or screen changes.
void SteeringWheelWidget::readParts() {
    wheelObject = &gameObject();
    wheelImage = getComponent<sky::Image>();
    wheelRect = getComponent<sky::RectTransform>();
    wheelCanvasGroup = getComponent<sky::CanvasGroup>();
    if (sky::RectTransform* r = wheelRect.get()) wheelCentre = r->screenCenter();
}

void SteeringWheelWidget::start() {
    readParts();
    // Guards against a second start() adding the listeners twice.
    if (listening_) return;
    sky::EventTrigger* trigger = getComponent<sky::EventTrigger>();
    if (!trigger) trigger = gameObject().addComponent<sky::EventTrigger>();
    // The listeners hold a handle, not a bare pointer, so an event arriving after the wheel is
    // gone does nothing.
    sky::Ref<SteeringWheelWidget> self(this);
    trigger->addListener(sky::EventTriggerType::PointerDown, [self](const sky::PointerEvent& e) {
        if (SteeringWheelWidget* w = self.get()) {
            w->pressed = true;
            w->touchPosition = e.position;
            // Taking the first angle at the press keeps the wheel from jumping to the finger.
            w->prevTouchAngle = angleFromUp(w->touchPosition - w->wheelCentre);
        }
    });
    trigger->addListener(sky::EventTriggerType::Drag, [self](const sky::PointerEvent& e) {
        if (SteeringWheelWidget* w = self.get()) w->touchPosition = e.position;
    });
    trigger->addListener(sky::EventTriggerType::PointerUp, [self](const sky::PointerEvent&) {
        if (SteeringWheelWidget* w = self.get()) w->pressed = false;
    });
    listening_ = true;
}

void SteeringWheelWidget::update() {
    readParts();
    if (!wheelCanvasGroup || !wheelRect) {
        gameObject().setActive(false);
    } else {
        if (pressed) {
            touchAngle = angleFromUp(touchPosition - wheelCentre);
            if (glm::length(touchPosition - wheelCentre) > deadZoneRadius) {
                // Clockwise movement raises the angle from up on the right half and lowers it on
                // the left, hence the opposite signs: 80 to 90 on the right and 90 to 80 on the
                // left both turn the wheel by +10.
                if (touchPosition.x > wheelCentre.x) wheelAngle += touchAngle - prevTouchAngle;
                else wheelAngle -= touchAngle - prevTouchAngle;
            }
            wheelAngle = std::clamp(wheelAngle, -maximumAngle, maximumAngle);
            // Also updated inside the dead zone, so that leaving it does not add the whole angle
            // passed there at once.
            prevTouchAngle = touchAngle;
        } else if (std::abs(wheelAngle) > 1e-5f) {
            // The last step snaps to zero instead of overshooting: at 20 per frame, 50 goes to 30,
            // 10 and then 0.
            if (resetSpeed > std::abs(wheelAngle)) wheelAngle = 0;
            else wheelAngle += wheelAngle > 0 ? -resetSpeed : resetSpeed;
        }
        // Negated because wheelAngle is positive clockwise, while a positive z rotation turns the
        // other way.
        transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
    }
    input = outputFor(wheelAngle, maximumAngle);
    if (MobileInput* m = mobileInput.get()) m->SetSteerWheel(ControlTuning::wheel(input));
}

void SteeringWheelWidget::onDisable() {
    input = 0;
    // A release may go unseen while the wheel is hidden; clearing the press lets it spring back
    // when shown again.
    pressed = false;
}

}  // namespace stunts
