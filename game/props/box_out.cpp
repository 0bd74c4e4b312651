/*
 * Runs a launch pad as one endless coroutine that moves the local height up, down and then rests.
 * The box collider's enabled flag links the motion to the trigger handler: it is on during the
 * rise and off while sinking and resting, and the handler kicks only while it is on.
 */
#include "game/props/box_out.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(box_out) {
    t.field("launchSpeed", &box_out::launchSpeed);
    t.field("compressSpeed", &box_out::compressSpeed);
    t.field("frequency", &box_out::frequency);
}

void box_out::start() { startCoroutine(cycle()); }

sky::Routine box_out::cycle() {
    for (;;) {
        sky::BoxCollider* box = getComponent<sky::BoxCollider>();
        if (box) box->setEnabled(true);
        sky::Transform& t = transform();
        while (t.localPosition().y < kTop) {
            glm::vec3 p = t.localPosition();
            // The upper clamp lands exactly on kTop, which ends the loop. The lower one lifts a
            // pad that sank past kBottom, since the sinking loop below has no clamp and may
            // overshoot kSunk.
            p.y = std::clamp(p.y + sky::Time::deltaTime() * launchSpeed, kBottom, kTop);
            t.setLocalPosition(p);
            co_await sky::WaitForEndOfFrame();
        }
        // The collider is fetched again because the coroutine was suspended and the component may
        // have gone.
        if ((box = getComponent<sky::BoxCollider>())) box->setEnabled(false);
        while (t.localPosition().y > kSunk) {
            glm::vec3 p = t.localPosition();
            p.y -= sky::Time::deltaTime() * compressSpeed;
            t.setLocalPosition(p);
            co_await sky::WaitForEndOfFrame();
        }
        for (float rested = 0; rested < frequency; rested += sky::Time::deltaTime()) co_await sky::WaitForEndOfFrame();
    }
}

void box_out::onTriggerEnter(sky::Collider& other) {
    sky::BoxCollider* box = getComponent<sky::BoxCollider>();
    if (!box || !box->enabled()) return;
    // Pushing at the point of the other collider's bounds nearest the pad means an off-centre hit
    // also turns the body.
    if (sky::Rigidbody* rb = other.attachedRigidbody())
        rb->addForceAtPosition(glm::vec3(0, kKick, 0), other.closestPointOnBounds(transform().position()));
}

}  // namespace stunts
