/*
 * Overwrites the whole gravity vector every frame, so a change made elsewhere, such as by
 * GravityToggle, lasts only until the next update here.
 */
#include "game/props/Gravitytest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"

namespace stunts {

SKY_REGISTER(Gravitytest) {
    t.field("check", &Gravitytest::check);
    t.field("car", &Gravitytest::car);
}

void Gravitytest::start() { car = sky::GameObject::findWithTag("Car"); }

void Gravitytest::update() { sky::Physics::setGravity({0.0f, check ? 1.0f : -1.0f, 0.0f}); }

}  // namespace stunts
