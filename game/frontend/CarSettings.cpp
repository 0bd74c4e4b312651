/*
 * Runs a single coroutine from start(): it waits, looks the car up by tag, enables the touch
 * reader and then disables the keyboard reader. Without a car it logs a debug line and changes
 * nothing.
 */
#include "game/frontend/CarSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/VehicleKeyboardInput.h"

namespace stunts {

SKY_REGISTER(CarSettings) { t.field("car_", &CarSettings::car_); }

namespace {
// The readers sit on the car's root or one of its parts.
sky::Component* findReader(sky::GameObject& car, const char* className) {
    // Depth first, the object itself before its children, so the first match on the way down wins;
    // null means the whole branch has none.
    if (sky::Component* c = car.getComponent(className)) return c;
    for (size_t i = 0; i < car.childCount(); ++i)
        if (sky::Component* c = findReader(*car.child(i), className)) return c;
    return nullptr;
}
}  // namespace

void CarSettings::start() { startCoroutine(switchToTouch()); }

sky::Routine CarSettings::switchToTouch() {
    co_await sky::WaitForSeconds{kDelaySeconds};
    // Looked up after the wait, so a car that appears during the first half second is still found.
    car_ = sky::GameObject::findWithTag("Car");
    sky::GameObject* car = car_.get();
    if (!car) {
        sky::Log::debug("CarSettings: no car (tag \"Car\") in the scene");
        co_return;
    }
    if (sky::Component* touch = findReader(*car, kTouchReader)) touch->setEnabled(true);
    else sky::Log::debug(std::string("CarSettings: the car has no ") + kTouchReader);
    if (auto* keys = car->getComponentInChildren<sky::VehicleKeyboardInput>(true)) keys->setEnabled(false);
}

}  // namespace stunts
