/*
 * Compares the ball's height with the car's each physics step and destroys the ball once the car
 * is near enough below it, or above.
 */
#include "game/props/SphereBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(SphereBall) {
    t.field("destoryDistance", &SphereBall::destoryDistance);
    t.field("car", &SphereBall::car);
}

void SphereBall::start() {
    if (!car) car = sky::GameObject::findWithTag("Car");
}

void SphereBall::fixedUpdate() {
    sky::GameObject* c = car.get();
    if (!c || gameObject().destroyed()) return;
    // A ball at height 50 with a distance of 10 goes as soon as the car is above 40.
    if (transform().position().y - destoryDistance < c->transform().position().y) sky::destroy(gameObject());
}

}  // namespace stunts
