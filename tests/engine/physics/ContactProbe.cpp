/*
 * Builds small test worlds and writes down which physics callbacks reach an object. The two
 * builders create an object, place it, shape its collider and, only for a positive mass, add a
 * body, so a mass of zero gives a static collider. A probe added to such an object turns each
 * callback into a short string in arrival order, which tests compare as a list or count.
 */
#include "ContactProbe.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace skytest {

SKY_REGISTER(ContactProbe) {}

void ContactProbe::onTriggerEnter(sky::Collider& other) { events.push_back("enter:" + other.gameObject().name()); }
void ContactProbe::onTriggerExit(sky::Collider& other) { events.push_back("exit:" + other.gameObject().name()); }
void ContactProbe::onCollisionEnter(const sky::Collision& c) {
    events.push_back("hit:" + c.gameObject()->name());
    // Kept as a copy, so tests can look at contacts and impulse after the callback has returned.
    collisions.push_back(c);
}
int ContactProbe::count(const std::string& e) const { return (int)std::count(events.begin(), events.end(), e); }

namespace {
sky::GameObject* withBody(sky::GameObject* g, float mass) {
    // The builders add a body under this same condition, so a massless object is not asked for a
    // body it lacks.
    if (mass > 0) bodyOf(g)->setMass(mass);
    return g;
}
}  // namespace

sky::GameObject* makeBox(const std::string& name, const glm::vec3& p, const glm::vec3& size, float mass, bool trigger) {
    sky::GameObject* g = sky::createGameObject(name);
    g->transform().setPosition(p);
    auto* box = g->addComponent<sky::BoxCollider>();
    box->setSize(size);
    box->setTrigger(trigger);
    if (mass > 0) g->addComponent<sky::Rigidbody>();
    return withBody(g, mass);
}

sky::GameObject* makeSphere(const std::string& name, const glm::vec3& p, float radius, float mass, bool trigger) {
    sky::GameObject* g = sky::createGameObject(name);
    g->transform().setPosition(p);
    auto* s = g->addComponent<sky::SphereCollider>();
    s->setRadius(radius);
    s->setTrigger(trigger);
    if (mass > 0) g->addComponent<sky::Rigidbody>();
    return withBody(g, mass);
}

sky::Rigidbody* bodyOf(sky::GameObject* g) { return g->getComponent<sky::Rigidbody>(); }

}  // namespace skytest
