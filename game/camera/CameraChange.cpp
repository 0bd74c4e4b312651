/*
 * Switches the follow cameras between their own distance and height and an underside view, and
 * hands the picture to a side camera and back. start() fills the camera references and schedules
 * the snapshot; after that a change comes in through CameraChange_(), which writes it with
 * setFollow() or restore(). Whichever of the three camera types is present gets the change, and a
 * null reference is skipped. The stored settings are the shared state: restore() does nothing
 * until mode 1 has filled them.
 */
#include "game/camera/CameraChange.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/OrbitCamera.h"
#include "game/camera/SmoothFollow.h"

namespace stunts {

SKY_REGISTER(CameraChange) {
    t.field("cam", &CameraChange::cam);
    t.field("orbit", &CameraChange::orbit);
    t.field("follow", &CameraChange::follow);
    t.field("camSide", &CameraChange::camSide);
    t.field("cam_distance", &CameraChange::cam_distance);
    t.field("cam_Height", &CameraChange::cam_Height);
    t.field("cam_YawAngle", &CameraChange::cam_YawAngle);
    t.field("cam_PitchAngle", &CameraChange::cam_PitchAngle);
    t.field("cam_MinFov", &CameraChange::cam_MinFov);
    t.field("orbit_distance", &CameraChange::orbit_distance);
    t.field("orbit_Height", &CameraChange::orbit_Height);
    t.field("follow_distance", &CameraChange::follow_distance);
    t.field("follow_Height", &CameraChange::follow_Height);
    t.method("CameraChange_", &CameraChange::CameraChange_);
    t.method("Remember", &CameraChange::Remember);
}

void CameraChange::start() {
    // The lookup runs only when all three are empty; a single reference set by the scene leaves
    // the others as they are.
    if (!cam && !orbit && !follow) {
        if (sky::Camera* main = sky::Camera::main()) {
            cam = main->getComponent<sky::ChaseCamera>();
            orbit = main->getComponent<sky::OrbitCamera>();
            follow = main->getComponent<SmoothFollow>();
        }
        if (!cam && !orbit && !follow)
            sky::Log::warning("CameraChange: no follow camera on the main camera; the modes change nothing");
    }
    invoke("Remember", kRememberAfter);
}

// An unknown mode returns before mode_ is written, so mode() keeps the last known one. Mode 2
// before the snapshot is still recorded, although the camera does not change.
void CameraChange::CameraChange_(int cameraMode) {
    switch (cameraMode) {
        case 1:
            // Each camera type has its own slots, since their distances and heights can differ. A
            // repeated mode 1 overwrites them with whatever the cameras hold at that moment.
            if (sky::ChaseCamera* c = cam.get()) {
                cam_distance = c->distance;
                cam_Height = c->height;
                cam_YawAngle = c->yawAngle;
                cam_PitchAngle = c->pitchAngle;
                cam_MinFov = c->minFieldOfView;
            }
            if (sky::OrbitCamera* o = orbit.get()) {
                orbit_distance = o->distance;
                orbit_Height = o->height;
            }
            if (SmoothFollow* f = follow.get()) {
                follow_distance = f->distance;
                follow_Height = f->height;
            }
            remembered_ = true;
            break;
        case 2: restore(); break;
        case 3: setFollow(kUndersideDistance, kUndersideHeight); break;
        case 4:
            if (sky::Camera* side = camSide.get()) side->setEnabled(true);
            if (sky::ChaseCamera* c = cam.get()) c->renderingEnabled = false;
            // The orbit camera's own Camera is switched off only if a side camera is set to take
            // over the view.
            if (sky::OrbitCamera* o = orbit.get())
                if (sky::Camera* own = o->getComponent<sky::Camera>(); own && camSide) own->setEnabled(false);
            break;
        case 5:
            if (sky::Camera* side = camSide.get()) side->setEnabled(false);
            if (sky::ChaseCamera* c = cam.get()) c->renderingEnabled = true;
            if (sky::OrbitCamera* o = orbit.get())
                if (sky::Camera* own = o->getComponent<sky::Camera>()) own->setEnabled(true);
            // Distance and height come back too, so leaving the side view also ends an underside
            // view set by mode 3.
            restore();
            break;
        default: return;
    }
    mode_ = cameraMode;
    sky::Log::debug("CameraChange: mode " + std::to_string(cameraMode));
}

void CameraChange::setFollow(float distance, float height) {
    if (sky::ChaseCamera* c = cam.get()) {
        c->distance = distance;
        c->height = height;
    }
    if (sky::OrbitCamera* o = orbit.get()) {
        o->distance = distance;
        o->height = height;
        // The orbit camera gets retune() after its fields are written, here and in restore(); the
        // other two are only written to.
        o->retune();
    }
    if (SmoothFollow* f = follow.get()) {
        f->distance = distance;
        f->height = height;
    }
}

void CameraChange::restore() {
    // Before the snapshot (the first second of the level) there is nothing to go back to,
    // and the camera still has its own settings.
    if (!remembered_) return;
    if (sky::ChaseCamera* c = cam.get()) {
        c->distance = cam_distance;
        c->height = cam_Height;
    }
    if (sky::OrbitCamera* o = orbit.get()) {
        o->distance = orbit_distance;
        o->height = orbit_Height;
        o->retune();
    }
    if (SmoothFollow* f = follow.get()) {
        f->distance = follow_distance;
        f->height = follow_Height;
    }
}

}  // namespace stunts
