/*
 * Turns the world's vertical gravity over and keeps the follow camera in step with it. A zone does
 * this when the car enters, then stays spent until rearmGravityZones clears its flag.
 * holdCarOnUnderside sets a wanted direction instead of flipping, so calling it twice is harmless.
 * Both paths change the one global gravity vector and report to the camera through tellCamera.
 */
#include "game/props/GravityToggle.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/camera/CameraChange.h"

namespace stunts {

SKY_REGISTER(GravityToggle) {
    t.field("isTriggered", &GravityToggle::isTriggered);
    t.field("camChange", &GravityToggle::camChange);
}

namespace {
void tellCamera(CameraChange* cam, bool pointsUp) {
    if (cam) cam->CameraChange_(pointsUp ? 3 : 2);
    else sky::Log::warning("GravityToggle: no CameraChange in the scene; the camera stays as it is");
}
}  // namespace

void GravityToggle::start() {
    if (!camChange) camChange = sky::GameObject::findObjectOfType<CameraChange>();
}

void GravityToggle::onTriggerEnter(sky::Collider& other) {
    // The flag also covers a car made of several colliders: each can enter the zone, and a second
    // flip would undo the first.
    if (isTriggered) return;
    sky::GameObject* root = other.gameObject().root();
    if (!root || !root->compareTag("Car")) return;
    glm::vec3 g = sky::Physics::gravity();
    sky::Physics::setGravity({g.x, -g.y, g.z});
    char line[64];
    std::snprintf(line, sizeof line, "GravityToggle: gravity y %.2f", -g.y);
    sky::Log::debug(line);
    // g still holds the gravity from before the flip, so a negative y here means it now points up:
    // -9.81 has become 9.81 and the camera gets 3.
    tellCamera(camChange.get(), g.y < 0);
    isTriggered = true;
}

void holdCarOnUnderside(bool underside) {
    glm::vec3 g = sky::Physics::gravity();
    if ((g.y > 0) == underside) return;
    // With almost no vertical gravity there is no strength to keep, so the default's is used. Its
    // sign is turned because strength must be positive for the line below.
    float strength = std::abs(g.y) > 1e-3f ? std::abs(g.y) : -sky::Physics::kDefaultGravityY;
    sky::Physics::setGravity({g.x, underside ? strength : -strength, g.z});
    sky::Log::debug(underside ? "gravity turned up for the underside of the road" : "gravity turned down for the top of the road");
    tellCamera(sky::GameObject::findObjectOfType<CameraChange>(), underside);
}

void rearmGravityZones() {
    for (GravityToggle* zone : sky::GameObject::findObjectsOfType<GravityToggle>()) zone->isTriggered = false;
}

}  // namespace stunts
