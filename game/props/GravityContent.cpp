/*
 * Checks the gravity props of each scene as it loads, so that a bad set-up stops there and not in
 * the middle of play. A listener added during static initialisation calls checkGravityProps, which
 * walks every root of the scene. For each root the balls are checked before the zones, and the
 * first refusal ends the check.
 */
#include "game/props/GravityContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/Ballz.h"
#include "game/props/GravityToggle.h"

namespace stunts {
namespace {

// One trigger among several colliders is enough; solid ones beside it do no harm.
bool hasTrigger(const sky::GameObject& g) {
    for (const sky::Collider* c : g.getComponents<sky::Collider>())
        if (c->isTrigger()) return true;
    return false;
}

}  // namespace

void checkGravityProps(sky::Scene& scene) {
    for (const auto& root : scene.roots()) {
        for (const Ballz* b : root->getComponentsInChildren<Ballz>(true))
            if (!b->getComponent<sky::Rigidbody>())
                sky::LoadContext::refuse(scene.file(), b->gameObject().path(), "Ballz.thrust", "a thrust ball needs a Rigidbody on its object");
        for (const GravityToggle* z : root->getComponentsInChildren<GravityToggle>(true))
            if (!hasTrigger(z->gameObject()))
                sky::LoadContext::refuse(scene.file(), z->gameObject().path(), "Collider.isTrigger",
                       "a gravity zone needs a trigger collider on its object for the car to drive into");
    }
}

namespace {
// The value itself is not read: the constant exists so that its initialiser runs at program start
// and adds the listener.
const bool registered = [] {
    sky::SceneManager::addSceneLoadedListener(checkGravityProps);
    return true;
}();
}  // namespace

}  // namespace stunts
