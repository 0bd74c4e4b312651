/*
 * Breaks a prop into loose pieces and clears them away on timers. A car hit first counts the
 * target and then breaks the prop, while a pointer press only breaks it. triggerBreak() strips the
 * intact look and its physics, and shatter() spawns the particles and fragments, then starts two
 * more coroutines that work on the pieces while it waits to destroy everything. isTriggerd_ keeps
 * the car's hit from counting twice, and broken keeps the prop from shattering twice.
 */
#include "game/level/BreakableObject.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/LevelManager.h"
#include "game/level/PickUp.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(BreakableObject) {
    t.field("fragments", &BreakableObject::fragments);
    t.field("waitForRemoveCollider", &BreakableObject::waitForRemoveCollider);
    t.field("waitForRemoveRigid", &BreakableObject::waitForRemoveRigid);
    t.field("waitForDestroy", &BreakableObject::waitForDestroy);
    t.field("explosiveForce", &BreakableObject::explosiveForce);
    t.field("breakParticles", &BreakableObject::breakParticles);
    t.field("mouseClickDestroy", &BreakableObject::mouseClickDestroy);
    t.field("fragmentd", &BreakableObject::fragmentd);
    t.field("broken", &BreakableObject::broken);
    t.field("isTriggerd_", &BreakableObject::isTriggerd_);
    t.field("_LevelManager", &BreakableObject::_LevelManager);
    t.field("_audio", &BreakableObject::_audio);
    t.method("triggerBreak", &BreakableObject::triggerBreak);
}

void BreakableObject::start() {
    _audio = getComponent<sky::AudioSource>();
    _LevelManager = runningCourse();
}

void BreakableObject::onCollisionEnter(const sky::Collision& c) {
    // A car can make several contacts with one prop; only the first may count.
    if (isTriggerd_) return;
    sky::GameObject* other = c.gameObject();
    // The contact may be with a child part of the car, so the tag is checked on the root.
    sky::GameObject* root = other ? other->root() : nullptr;
    if (!root || !root->compareTag("Car")) return;
    isTriggerd_ = true;
    countTarget();
    triggerBreak();
}

void BreakableObject::onPointerDown() {
    if (mouseClickDestroy) triggerBreak();
}

// The counting contract of the course: the next target in order, or any in a
// destruction task.
void BreakableObject::countTarget() {
    // Looked up again in case no course was found in start().
    if (!_LevelManager) _LevelManager = runningCourse();
    LevelManager* lm = _LevelManager.get();
    if (!lm) return;
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // takes no arguments.
    stunts::countTarget(*lm, gameObject().name());
}

void BreakableObject::triggerBreak() {
    if (broken) return;
    sky::GameObject* look = gameObject().child(0);
    // The name is read before the child is destroyed, because the branch below depends on it.
    bool vanish = look && look->name() == "0";
    if (look) sky::destroy(*look);
    // The whole prop's collider and body go, so that it no longer takes part in the physics where
    // its fragments appear.
    if (auto* col = getComponent<sky::Collider>()) sky::destroy(*col);
    if (auto* rb = getComponent<sky::Rigidbody>()) sky::destroy(*rb);
    // This way out has no sound, particles or fragments, and adds nothing to "DestroyLogs".
    if (vanish) {
        broken = true;
        sky::destroy(gameObject());
        return;
    }
    startCoroutine(shatter());
    Prefs::addFloat("DestroyLogs", 1.0f);
}

// Looks the pieces up afresh on each call, so the timed steps don't hold on to pointers across
// their waits. Returns null without a fragment object or without its "fragments" child.
sky::GameObject* BreakableObject::pieces() const {
    sky::Transform* f = fragmentd.get();
    sky::Transform* p = f ? f->find("fragments") : nullptr;
    return p ? &p->gameObject() : nullptr;
}

sky::Routine BreakableObject::shatter() {
    if (broken) co_return;
    if (sky::AudioSource* a = _audio.get()) a->play();
    broken = true;
    const glm::vec3 at = transform().position();
    const glm::quat rot = transform().rotation();
    if (breakParticles) {
        sky::GameObject* fx = sky::instantiate(*breakParticles, at, rot);
        auto* ps = fx->getComponentInChildren<sky::ParticleSystem>();
        // Without a particle system to give a duration, the effect is removed after 2 seconds.
        sky::destroy(*fx, ps ? ps->duration : 2.0f);
    }
    if (fragments) {
        sky::GameObject* f = sky::instantiate(*fragments, at, rot);
        // The fragments take on the prop's own scale, so a resized prop breaks into pieces of
        // matching size.
        f->transform().setLocalScale(transform().localScale());
        fragmentd = &f->transform();
        if (sky::GameObject* p = pieces()) {
            const float e = explosiveForce;
            for (size_t i = 0; i < p->childCount(); ++i) {
                auto* rb = p->child(i)->getComponent<sky::Rigidbody>();
                if (!rb) continue;
                // Each axis is drawn separately: with 350, every component lies between -350 and
                // 350, so the pieces scatter in different directions.
                rb->addForce({sky::Random::range(-e, e), sky::Random::range(-e, e), sky::Random::range(-e, e)});
                rb->addTorque({sky::Random::range(-e, e), sky::Random::range(-e, e), sky::Random::range(-e, e)});
            }
        }
    }
    // Both timers run alongside the wait below. With the default values the colliders go after 1
    // second and the pieces are destroyed after 2.
    startCoroutine(removeColliders());
    startCoroutine(freezePieces());
    for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i)->setActive(false);
    if (waitForDestroy > 0) {
        co_await sky::WaitForSeconds(waitForDestroy);
        if (sky::Transform* f = fragmentd.get()) sky::destroy(f->gameObject());
        sky::destroy(gameObject());
    } else {
        // With no destroy time set, the prop goes after a second but its fragments are not
        // destroyed here.
        co_await sky::WaitForSeconds(1.0f);
        sky::destroy(gameObject());
    }
}

// The pieces sink through the ground once their colliders go.
sky::Routine BreakableObject::removeColliders() {
    // Zero or less leaves the colliders on.
    if (waitForRemoveCollider <= 0) co_return;
    co_await sky::WaitForSeconds(waitForRemoveCollider);
    if (sky::GameObject* p = pieces())
        for (size_t i = 0; i < p->childCount(); ++i)
            if (auto* c = p->child(i)->getComponent<sky::Collider>()) c->setEnabled(false);
}

sky::Routine BreakableObject::freezePieces() {
    // Skipped when the pieces would be destroyed at the very same time, as freezing them would
    // then be pointless.
    if (waitForRemoveRigid <= 0 || waitForRemoveRigid == waitForDestroy) co_return;
    co_await sky::WaitForSeconds(waitForRemoveRigid);
    if (sky::GameObject* p = pieces())
        for (size_t i = 0; i < p->childCount(); ++i)
            if (auto* rb = p->child(i)->getComponent<sky::Rigidbody>()) rb->setKinematic(true);
}

}  // namespace stunts
