#include "game/vehicle/BasicCameraInput.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/OrbitCamera.h"
#include "game/camera/SmoothFollow.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(BasicCameraInput) {
    t.field("cam", &BasicCameraInput::cam);
    t.field("xInputAxis", &BasicCameraInput::xInputAxis);
    t.field("yInputAxis", &BasicCameraInput::yInputAxis);
    t.field("cam2", &BasicCameraInput::cam2);
    t.method("CameraControl", &BasicCameraInput::CameraControl);
}

void BasicCameraInput::start() {
    cam = getComponent<sky::OrbitCamera>();
    cam2 = getComponent<SmoothFollow>();
}

void BasicCameraInput::CameraControl(float value) {
    if (Prefs::getInt("cam_Option", 1) == 2) {
        SmoothFollow* follow = cam2.get();
        sky::Transform* target = follow ? follow->target.get() : nullptr;
        if (!target) return;
        // The pivot turns relative to the car it sits on, so the camera keeps following
        // the car's heading with the slider's offset on top.
        float heading = value <= -0.1f || value >= 0.1f ? value * 50.0f : 0.0f;
        target->setLocalEulerAngles({0.0f, heading, 0.0f});
        return;
    }
    sky::OrbitCamera* orbit = cam.get();
    if (!orbit) return;
    // The band is asymmetric: -0.1 on one side, 0.3 on the other.
    if (value < -0.1f) {
        orbit->xInput = 1;
        orbit->yInput = value + 1;
    } else if (value == -0.1f || value >= 0.3f) {
        orbit->xInput = -1;
        orbit->yInput = 1 - value;
    } else {
        orbit->xInput = 0;
        orbit->yInput = 0;
    }
}

}  // namespace stunts
