// Drawn poses between physics steps. The simulation moves bodies 50 times a second; a
// display at another rate would see some frames without a step and some with two, so each
// frame shows every moving body part of the way between its last two poses.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {

void PhysicsWorld::applyRenderPoses(float fraction) {
    fraction = glm::clamp(fraction, 0.0f, 1.0f);
    for (auto& b : bodies_) {
        Transform& t = b->rigidbody->transform();
        const Pose& from = b->previousPose;
        const Pose& to = b->currentPose;
        bool between = b->inWorld && b->posesValid && !b->rigidbody->isKinematic() && chainVersion(t) == b->syncedVersion;
        // A body at rest is drawn where it is; no new drawn pose keeps its renderers' cached matrices.
        bool still = from.position == to.position && from.rotation == to.rotation;
        if (!between || still) {
            t.clearRenderPose();
            continue;
        }
        t.setRenderPose(glm::mix(from.position, to.position, fraction), glm::slerp(from.rotation, to.rotation, fraction));
    }
}

}  // namespace sky
