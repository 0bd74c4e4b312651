/*
 * Moves a pole from held to floating to falling by changing its Rigidbody. Start schedules Float,
 * and a collision starts the hit coroutine, which restores gravity and schedules the removal.
 */
#include "game/level/DestoryPoles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(DestoryPoles) {
    t.field("trigger", &DestoryPoles::trigger);
    t.field("rb", &DestoryPoles::rb);
    t.method("Float", &DestoryPoles::Float);
}

void DestoryPoles::start() {
    rb = getComponent<sky::Rigidbody>();
    if (sky::Rigidbody* body = rb.get()) body->setMass(kWeight);
    trigger = false;
    invoke("Float", kFloatAfter);
}

// The template's constraints hold the pole for its first seconds; then it floats.
void DestoryPoles::Float() {
    if (sky::Rigidbody* body = rb.get()) {
        body->setConstraints(0);
        body->setUseGravity(false);
    }
}

void DestoryPoles::onCollisionEnter(const sky::Collision& c) { startCoroutine(hit(c.gameObject())); }

// The upward nudge happens on any contact, before the other object is examined. After the frame
// ends the object is fetched again and checked for null, and contact with anything under the "ENV"
// root stops here.
sky::Routine DestoryPoles::hit(sky::Ref<sky::GameObject> other) {
    transform().translate(glm::vec3(0, sky::Time::deltaTime(), 0));
    co_await sky::WaitForEndOfFrame();
    sky::GameObject* o = other.get();
    sky::GameObject* root = o ? o->root() : nullptr;
    if (root && root->name() == "ENV") co_return;
    if (sky::Rigidbody* body = rb.get()) body->setUseGravity(true);
    // Later hits switch gravity on again but do not schedule a second removal.
    if (!trigger) {
        trigger = true;
        sky::destroy(gameObject(), kRemoveAfter);
    }
}

}  // namespace stunts
