/*
 * Caches the rigid body in start() and pushes it along the current up axis, so the push turns with
 * the ball.
 */
#include "game/props/Ballz.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(Ballz) { t.field("thrust", &Ballz::thrust); }

void Ballz::start() { body_ = getComponent<sky::Rigidbody>(); }

void Ballz::fixedUpdate() {
    if (sky::Rigidbody* rb = body_.get()) rb->addForce(transform().up() * thrust);
}

}  // namespace stunts
