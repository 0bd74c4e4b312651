/*
 * Catches a car that enters the water, holds it on a waiting list and moves it to a reset point
 * after a delay. onTriggerEnter stops the car, picks the nearest point and starts one putBack
 * coroutine per car; putBack waits, lets clearPoint swap an obstructed point for another, and then
 * places the car. The waiting list ties the parts together: it blocks repeat catches, drives
 * isTriggered and keeps the trigger box enabled. Separately, update scrolls the surface each frame
 * and, with a wakeDistance, switches the box by the car's distance.
 */
#include "game/props/WaterBasic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/SafeReset.h"
#include "game/props/WaterSurface.h"

namespace stunts {

SKY_REGISTER(WaterBasic) {
    t.field("spawnPos", &WaterBasic::spawnPos);
    t.field("car_", &WaterBasic::car_);
    t.field("distance", &WaterBasic::distance);
    t.field("index", &WaterBasic::index);
    t.field("isTriggered", &WaterBasic::isTriggered);
    t.field("wakeDistance", &WaterBasic::wakeDistance);
}

void WaterBasic::update() {
    scrollWaterSurface(gameObject());
    if (wakeDistance > 0) wakeForCar();
}

void WaterBasic::wakeForCar() {
    auto* box = getComponent<sky::BoxCollider>();
    if (!box) return;
    // The tag search runs about twice a second, because its result is kept in nearCar_; while no
    // car is known it runs every frame.
    if ((lookAgain_ -= sky::Time::deltaTime()) <= 0 || !nearCar_) {
        nearCar_ = sky::GameObject::findWithTag("Car");
        lookAgain_ = 0.5f;
    }
    // A car still waiting keeps the box enabled, however far away that car is.
    bool near = !waiting_.empty();
    if (const sky::GameObject* car = nearCar_.get()) {
        // The volume's box, level, as the lake lies; the distance from the car to it.
        const sky::Transform& t = transform();
        // Only position and scale enter here; the rotation does not turn the half extents.
        glm::vec3 c = t.transformPoint(box->center()), half = glm::abs(box->size() * t.lossyScale()) * 0.5f;
        // On each axis this is how far the car lies beyond the box face, or 0 within it. With a
        // half extent of 10 and a car 13 from the centre along x, the distance is 3; inside the
        // box it is 0, so the box is enabled for any positive wakeDistance.
        glm::vec3 d = glm::max(glm::abs(car->transform().position() - c) - half, glm::vec3(0.0f));
        near = near || glm::length(d) < wakeDistance;
    }
    if (box->enabled() != near) box->setEnabled(near);
}

int WaterBasic::nearestPoint(const glm::vec3& from) const {
    int best = 0;
    // The search starts from point 0, or from a huge distance when that entry is null. If the list
    // is empty or holds only null entries, the result is still 0, so callers must check for an
    // empty list themselves.
    float d = spawnPos.empty() || !spawnPos[0] ? 1e30f : glm::length(from - spawnPos[0]->position());
    for (int i = 0; i < (int)spawnPos.size(); ++i) {
        if (!spawnPos[i]) continue;
        float di = glm::length(from - spawnPos[i]->position());
        if (di <= d) best = i, d = di;
    }
    return best;
}

void WaterBasic::onTriggerEnter(sky::Collider& other) {
    sky::GameObject* root = other.gameObject().root();
    if (!root || !root->compareTag("Car")) return;
    // Another part of a car already caught changes nothing; a second car gets its own reset.
    for (const auto& w : waiting_)
        if (w.get() == root) return;
    if (spawnPos.empty()) {
        sky::Log::error("WaterBasic on " + gameObject().path() + " has no reset points; the car is not put back");
        return;
    }
    isTriggered = true;
    if (auto* rb = root->getComponent<sky::Rigidbody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    car_ = root;
    sky::Log::debug(root->name());
    index = nearestPoint(root->transform().position());
    // The car has to be on the list before its other colliders arrive, or each of them would start
    // a reset of its own.
    waiting_.emplace_back(root);
    // The coroutine takes its own copy of the point number, since a second car may overwrite index
    // during the delay.
    startCoroutine(putBack(sky::Ref<sky::GameObject>(root), index));
}

int WaterBasic::clearPoint(int chosen, const glm::vec3& caughtAt, const sky::GameObject& car) const {
    const sky::Rigidbody* body = car.getComponent<sky::Rigidbody>();
    auto clear = [&](int i, std::string* why) {
        const sky::Transform* p = spawnPos[i].get();
        return p && SafeReset::isClear(p->position(), p->rotation(), body, why);
    };
    std::string why;
    // The reason is collected for the chosen point alone, as only that one appears in the log
    // lines below.
    if (clear(chosen, &why)) return chosen;
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < (int)spawnPos.size(); ++i) {
        if (i == chosen || !spawnPos[i] || !clear(i, nullptr)) continue;
        float d = glm::length(caughtAt - spawnPos[i]->position());
        if (d <= bestD) best = i, bestD = d;
    }
    if (best < 0) {
        sky::Log::warning("WaterBasic: reset point " + std::to_string(chosen) + " is not clear (" + why +
                          ") and no other is; using it anyway");
        return chosen;
    }
    sky::Log::debug("WaterBasic: reset point " + std::to_string(chosen) + " is not clear (" + why + "); using " +
                    std::to_string(best));
    return best;
}

sky::Routine WaterBasic::putBack(sky::Ref<sky::GameObject> car, int chosen) {
    // The position is taken before the wait, because the car can drift on meanwhile and the
    // fallback point is measured from where it was caught.
    const glm::vec3 caughtAt = car ? car->transform().position() : glm::vec3(0.0f);
    co_await sky::WaitForSeconds(kResetDelay);
    // The car may have been destroyed during the wait; the reference is then null and only the
    // list is tidied.
    if (sky::GameObject* c = car.get()) {
        int use = clearPoint(chosen, caughtAt, *c);
        index = use;
        if (const sky::Transform* p = spawnPos[use].get()) {
            c->transform().setPosition(p->position());
            c->transform().setRotation(p->rotation());
        }
    }
    // Null entries go as well, so a destroyed car cannot hold isTriggered at true.
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const sky::Ref<sky::GameObject>& w) { return !w || w.get() == car.get(); }),
                   waiting_.end());
    isTriggered = !waiting_.empty();
}

}  // namespace stunts
