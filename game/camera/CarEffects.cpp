/*
 * Builds a car's particle emitters in code and feeds them from wheel slip, body contact and
 * landings. start() makes a smoke emitter per wheel, one for sparks and one for dust, and sets up
 * the flame if its child object exists. lateUpdate() then runs smoke(), sparks() and dust(), which
 * move an emitter to the right spot and emit a whole number of particles. Smoke and sparks carry
 * the fraction over in the owed counters, so their rate does not depend on the frame rate.
 * Collisions only store a point for sparks() to use.
 */
#include "game/camera/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/BoostParticleColors.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/vehicle/Wheel.h"

namespace stunts {

SKY_REGISTER(CarEffects) {
    t.field("smokeSlip", &CarEffects::smokeSlip);
    t.field("smokePerSecond", &CarEffects::smokePerSecond);
    t.field("scrapeSpeed", &CarEffects::scrapeSpeed);
    t.field("hardLanding", &CarEffects::hardLanding);
}

namespace {
constexpr float kSparksPerSecond = 60;
constexpr int kDustBurst = 14;

void setUp(sky::ParticleSystem& p, float lifetime, float speed, float size, float endSize, sky::Color color,
           float gravity, int maxParticles) {
    p.simulationSpace = sky::ParticleSpace::World;
    p.emissionRate = 0;  // emitted by hand, as much as the car asks for
    p.startLifetime = lifetime;
    p.startSpeed = speed;
    p.startSize = size;
    p.endSizeFactor = endSize;
    p.startColor = color;
    p.gravityModifier = gravity;
    p.maxParticles = maxParticles;
}
}  // namespace

// The emitter is a child of the car, but setUp() makes its particles world-space, so they stay
// behind where they were emitted.
sky::ParticleSystem* CarEffects::makeEmitter(const char* name) {
    sky::GameObject* g = sky::createGameObject(name);
    g->transform().setParent(&transform(), false);
    return g->addComponent<sky::ParticleSystem>();
}

void CarEffects::start() {
    car_ = gameObject().getComponent<sky::VehicleRoot>();
    sky::VehicleRoot* car = car_.get();
    // Without a vehicle on the same object no emitter is made, and lateUpdate() stops on the same
    // null reference.
    if (!car) return;
    for (size_t i = 0; i < car->wheels().size(); ++i) {
        sky::ParticleSystem* s = makeEmitter("Tyre Smoke");
        setUp(*s, 1.4f, 0.8f, 0.7f, 3.2f, sky::Color(0.8f, 0.8f, 0.82f, 0.4f), -0.04f, 24);
        s->shape = sky::ParticleShape::Sphere;
        s->shapeRadius = 0.2f;
        smoke_.push_back(s);
    }
    // Index i means the same wheel in smoke_, smokeOwed_ and the car's wheel list, so the order
    // must stay the same in all three.
    smokeOwed_.assign(smoke_.size(), 0.0f);

    sky::ParticleSystem* s = makeEmitter("Sparks");
    setUp(*s, 0.35f, 5.0f, 0.09f, 0.3f, sky::Color(1.0f, 0.82f, 0.35f, 1.0f), 1.2f, 40);
    s->shape = sky::ParticleShape::Sphere;
    s->shapeRadius = 0.05f;
    s->fadeOut = false;
    sparks_ = s;

    s = makeEmitter("Landing Dust");
    setUp(*s, 1.6f, 2.2f, 0.9f, 2.8f, sky::Color(0.72f, 0.66f, 0.56f, 0.5f), 0.05f, kDustBurst * 2);
    s->shape = sky::ParticleShape::Sphere;
    s->shapeRadius = 1.0f;
    dust_ = s;

    // The flame: a short jet out of the back, carried with the car (local space). The
    // motor's colours show it faint while cruising and bright while boosting.
    if (sky::Transform* exhaust = transform().find("Boost Flame")) {
        exhaust->setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        auto* f = exhaust->gameObject().getComponent<sky::ParticleSystem>();
        if (!f) f = exhaust->gameObject().addComponent<sky::ParticleSystem>();
        f->simulationSpace = sky::ParticleSpace::Local;
        f->shape = sky::ParticleShape::Cone;
        f->shapeAngle = 8;
        f->shapeRadius = 0.08f;
        f->startLifetime = 0.22f;
        f->startSpeed = 7;
        f->startSize = 0.75f;
        f->endSizeFactor = 0.25f;
        f->emissionRate = 60;
        f->maxParticles = 16;
        // Coloured by the motor from here on; until its first change, the scene's normal colour.
        auto* colors = sky::GameObject::findObjectOfType<sky::BoostParticleColors>();
        // Without a colour source the alpha is 0, which keeps the flame invisible until the motor
        // colours it.
        f->startColor = colors ? colors->normalParticleColor() : sky::Color(1, 1, 1, 0);
        flame_ = f;
    }
}

void CarEffects::onCollisionEnter(const sky::Collision& c) {
    if (c.contacts.empty()) return;
    // Stored car-local so the point moves and turns with the body while a scrape lasts. Only the
    // first contact is taken, and a collision without contacts keeps the old point.
    scrapePoint_ = transform().inverseTransformPoint(c.contacts.front().point);
}

void CarEffects::lateUpdate() {
    sky::VehicleRoot* car = car_.get();
    float dt = sky::Time::deltaTime();
    if (!car || dt <= 0) return;
    // Emitters are placed where the car is drawn, between physics steps.
    const sky::Transform& t = transform();
    // Takes a simulated world point into the car's space and out again through the pose it is
    // drawn with, so a point from the last physics step lands on the visible car.
    glm::mat4 drawn = t.renderMatrix() * t.worldToLocalMatrix();
    smoke(dt, drawn);
    sparks(dt, drawn);
    dust(drawn);
}

void CarEffects::smoke(float dt, const glm::mat4& drawn) {
    const auto& wheels = car_->wheels();
    for (size_t i = 0; i < wheels.size() && i < smoke_.size(); ++i) {
        sky::ParticleSystem* s = smoke_[i].get();
        const sky::Wheel* w = wheels[i];
        if (!s || !w) continue;
        // Sliding across (a drift) or along: the tread's speed against the ground's, as in a
        // wheelspin or a wheel locked by the handbrake.
        float along = w->spinSpeed() * w->radius - w->forwardSlip();
        // A locked wheel has no spin, so along is then minus forwardSlip(); the absolute value
        // makes it count just as wheelspin does.
        float slip = std::max(std::abs(w->sidewaysSlip()), std::abs(along));
        if (!w->grounded() || slip < smokeSlip) {
            smokeOwed_[i] = 0;
            continue;
        }
        // At the defaults a slip of 3.5 gives 28 * 0.5 = 14 puffs a second, and 7 or more gives
        // the full 28. With frames of 0.02 s that is 0.56 owed each: none in the first frame, one
        // in the second with 0.12 carried over.
        float rate = smokePerSecond * std::min(slip / (2 * smokeSlip), 1.0f);
        smokeOwed_[i] += rate * dt;
        int n = (int)smokeOwed_[i];
        if (n == 0) continue;
        smokeOwed_[i] -= (float)n;
        s->transform().setPosition(glm::vec3(drawn * glm::vec4(w->contactPoint() + glm::vec3(0, 0.15f, 0), 1)));
        s->emit(n);
    }
}

void CarEffects::sparks(float dt, const glm::mat4& drawn) {
    sky::ParticleSystem* s = sparks_.get();
    sky::Rigidbody* body = car_->rigidbody();
    if (!s || !body) return;
    if (!body->isColliding() || glm::length(body->velocity()) < scrapeSpeed) {
        sparkOwed_ = 0;
        return;
    }
    sparkOwed_ += kSparksPerSecond * dt;
    int n = (int)sparkOwed_;
    if (n == 0) return;
    sparkOwed_ -= (float)n;
    // The stored point first leaves car space at the simulated pose and is then moved to the drawn
    // one.
    s->transform().setPosition(glm::vec3(drawn * glm::vec4(transform().transformPoint(scrapePoint_), 1)));
    s->emit(n);
}

void CarEffects::dust(const glm::mat4& drawn) {
    sky::Rigidbody* body = car_->rigidbody();
    if (!body) return;
    bool airborne = car_->groundedWheels() == 0;
    // Refreshed only in the air, so on the landing frame it still holds the speed from before the
    // wheels touched. Rising counts as 0.
    if (airborne) fallSpeed_ = std::max(0.0f, -glm::dot(body->velocity(), sky::VehicleRoot::worldUpDir()));
    // airborne_ still holds the previous frame's state here, which gives one burst per landing; it
    // has to be updated last. At the default limit of 6, a fall at 8 m/s raises dust and one at 4
    // does not.
    if (airborne_ && !airborne && fallSpeed_ >= hardLanding) {
        if (sky::ParticleSystem* s = dust_.get()) {
            s->transform().setPosition(glm::vec3(drawn * glm::vec4(transform().position(), 1)));
            s->emit(kDustBurst);
        }
    }
    airborne_ = airborne;
}

int CarEffects::smokeParticles() const {
    int n = 0;
    for (const auto& s : smoke_)
        if (s) n += s->particleCount();
    return n;
}
int CarEffects::sparkParticles() const { return sparks_ ? sparks_->particleCount() : 0; }
int CarEffects::dustParticles() const { return dust_ ? dust_->particleCount() : 0; }
sky::ParticleSystem* CarEffects::boostFlame() const { return flame_.get(); }

}  // namespace stunts
