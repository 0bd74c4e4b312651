/*
 * Turns button presses, a fall below the limit and calls to RepairCar() into two coroutines. Both
 * repair the damage first, then wait for the physics step before they turn the car and stop its
 * motion. The repair works where the car is; the reset moves it to spawnPos before the wait.
 */
#include "game/vehicle/VehicleDebug.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(VehicleDebug) {
    t.field("spawnPos", &VehicleDebug::spawnPos);
    t.field("spawnRot", &VehicleDebug::spawnRot);
    t.field("fallLimit", &VehicleDebug::fallLimit);
    t.method("RepairCar", &VehicleDebug::RepairCar);
}

void VehicleDebug::update() {
    if (sky::Input::getButtonDown("Reset Rotation")) startCoroutine(repairRoutine());
    // While the car stays below the limit a new reset starts every frame.
    if (sky::Input::getButtonDown("Reset Position") || transform().position().y < fallLimit)
        startCoroutine(resetRoutine());
}

void VehicleDebug::RepairCar() { startCoroutine(repairRoutine()); }

void VehicleDebug::stopMoving() {
    if (auto* body = getComponent<sky::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

sky::Routine VehicleDebug::repairRoutine() {
    if (auto* damage = getComponentInChildren<sky::VehicleDamage>()) damage->repair();
    co_await sky::WaitForFixedUpdate();
    // Keeps the heading and clears the other two angles: (10, 90, 180) becomes (0, 90, 0). The y
    // axis then points up, so the next translation lifts the car by one unit.
    float heading = transform().eulerAngles().y;
    transform().setEulerAngles({0.0f, heading, 0.0f});
    transform().translate({0.0f, 1.0f, 0.0f}, true);
    stopMoving();
    Prefs::addFloat("CarRepaired", 1.0f);
}

sky::Routine VehicleDebug::resetRoutine() {
    if (auto* damage = getComponentInChildren<sky::VehicleDamage>()) damage->repair();
    transform().setPosition(spawnPos);
    co_await sky::WaitForFixedUpdate();
    glm::vec3 up = sky::VehicleRoot::worldUpDir();
    // A zero spawnRot gives no direction to look in, so the car then keeps its rotation.
    if (glm::length(spawnRot) > 1e-6f) transform().lookAt(transform().position() + spawnRot, up);
    stopMoving();
}

}  // namespace stunts
