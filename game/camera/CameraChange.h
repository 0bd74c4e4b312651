#pragma once
// Tunes the in-level follow camera for reversed gravity and switches to a side camera.
// Mode 1 remembers the camera's settings (done 1 s after the level starts), 2 gives back
// the remembered distance and height, 3 moves the camera to distance 8 and height -2 (a
// view from under the car, for driving on the underside of the road), 4 switches to the
// side camera, 5 back to the follow camera as in mode 2.
//
// `cam` is the vehicle package's chase camera; career levels follow the car with its orbit
// camera or, in the "STUNTS" camera style, with SmoothFollow, so `orbit` and `follow` get
// the same treatment. All are taken from the main camera on the first frame when the
// scene sets none.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Camera;
class ChaseCamera;
class OrbitCamera;
}  // namespace sky

namespace stunts {

class SmoothFollow;

class CameraChange : public sky::Component {
    SKY_TYPE(CameraChange, sky::Component)

public:
    static constexpr float kUndersideDistance = 8.0f;
    static constexpr float kUndersideHeight = -2.0f;
    static constexpr float kRememberAfter = 1.0f;  // seconds after the start

    sky::Ref<sky::ChaseCamera> cam;
    sky::Ref<sky::OrbitCamera> orbit;
    sky::Ref<SmoothFollow> follow;
    sky::Ref<sky::Camera> camSide;
    float cam_distance = 0, cam_Height = 0, cam_YawAngle = 0, cam_PitchAngle = 0, cam_MinFov = 0;
    float orbit_distance = 0, orbit_Height = 0;
    float follow_distance = 0, follow_Height = 0;

    void start() override;
    void CameraChange_(int cameraMode);
    void Remember() { CameraChange_(1); }

    // The last mode asked for (0 before any).
    int mode() const { return mode_; }

private:
    void setFollow(float distance, float height);
    void restore();
    bool remembered_ = false;
    int mode_ = 0;
};

}  // namespace stunts
