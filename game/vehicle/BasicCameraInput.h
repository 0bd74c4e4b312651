#pragma once
// On the main camera: turns the HUD's camera slider into camera movement, for the orbit
// camera (swing around the car) or the follow camera (turn the followed pivot).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class OrbitCamera;
}

namespace stunts {

class SmoothFollow;

class BasicCameraInput : public sky::Component {
    SKY_TYPE(BasicCameraInput, sky::Component)

public:
    sky::Ref<sky::OrbitCamera> cam;
    std::string xInputAxis;
    std::string yInputAxis;
    sky::Ref<SmoothFollow> cam2;

    void start() override;
    void CameraControl(float value);
};

}  // namespace stunts
