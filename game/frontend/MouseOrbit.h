#pragma once
// The showroom camera: while the player drags on the showroom (after a press on its drag
// area) the rig swings around the car on show; the wheel changes the distance. A move to
// another car blends from where the rig was and swings on its own until it arrives.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CarSelection;

class MouseOrbit : public sky::Component {
    SKY_TYPE(MouseOrbit, sky::Component)
public:
    sky::Ref<sky::Transform> target;  // orbited
    float distance = 15.0f;
    float xSpeed = 4.0f;
    float ySpeed = 1.0f;
    float x = 0.0f;                   // yaw, degrees
    float y = 2.0f;                   // pitch, degrees
    float CamMoveSpeed = 1.0f;        // progress 0 to 1 of a move to another car
    glm::vec3 initPos{0.0f};          // rig position when that move began
    bool isMouseDown = false;
    bool isRotationActive = false;
    glm::vec3 currentPos{0.0f};
    glm::vec3 currentRot{0.0f};
    sky::Ref<CarSelection> carSelection_;  // not read by the orbit

    void start() override;
    void lateUpdate() override;

    void ResetPos();
    void StartRotation();
    void MoveToNextCar(sky::Transform* newtarget_);

    static constexpr float kMinPitch = 5.0f;
    static constexpr float kMaxPitch = 60.0f;

private:
    void readPose();
};

}  // namespace stunts
