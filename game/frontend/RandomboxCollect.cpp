/*
 * Spins a gift and pays it to the first car that enters its trigger. The flag stops a second
 * payout during the same contact, and the stored key records the pick-up beyond the life of the
 * object.
 */
#include "game/frontend/RandomboxCollect.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/frontend/GiftBOx.h"
#include "game/state/Prefs.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(RandomboxCollect) {
    t.field("isTriggered", &RandomboxCollect::isTriggered);
    t.field("rewardCash", &RandomboxCollect::rewardCash);
    t.field("smooth", &RandomboxCollect::smooth);
}

namespace {
constexpr float kNoticeSeconds = 1.3f;
}

// Scaled by the frame time, so at 90 a full turn takes four seconds whatever the frame rate.
void RandomboxCollect::update() { transform().rotate({0, 0, smooth * sky::Time::deltaTime()}); }

void RandomboxCollect::onTriggerEnter(sky::Collider& other) {
    // The tag is tested on the root of the collider's hierarchy, so any part of a car counts as
    // the car.
    sky::GameObject* root = other.gameObject().root();
    if (!root || !root->compareTag("Car") || isTriggered) return;
    isTriggered = true;
    sky::Log::debug("Before : " + std::to_string(Prefs::getInt("Gems", 0)));
    Prefs::addInt("Gems", rewardCash);
    sky::Log::debug("After : " + std::to_string(Prefs::getInt("Gems", 0)));
    // The key is made from the object's name, so each gift needs a name of its own.
    Prefs::setInt(GiftBOx::collectedKey(gameObject().name()), 1);
    sky::destroy(gameObject());
    playSoundAtCamera("Coin");
    // A missing template only costs the notice; the gems are already paid.
    if (auto notice = sky::Resources::load<sky::Template>("GiftBoxCanvas"))
        if (sky::GameObject* shown = sky::instantiate(*notice)) sky::destroy(*shown, kNoticeSeconds);
    Prefs::addFloat("CollectCrystal", 1.0f);
}

}  // namespace stunts
