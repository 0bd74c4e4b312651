/*
 * Builds the small world the driving tests run in: it registers the shipped car as a resource,
 * places box colliders and advances the engine in steps of 0.02 s. spawnCar has to run before the
 * accessors, since they go through the pointer it sets.
 */
#include "CarFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/TimeKeeper.h"
#include "engine/vehicle/VehicleRoot.h"

namespace skytest {

CarFixture::CarFixture() {
    // The car as the game ships it.
    std::ifstream in(std::string(SKYWAY_ASSETS_DIR) + "/resources/Cars/StuntCar.json");
    // The file is read whole and then parsed. If it can't be opened the text is empty, and parse
    // throws.
    std::stringstream text;
    text << in.rdbuf();
    engine.writeResource("Cars/StuntCar", nlohmann::json::parse(text.str()));
    // TimeKeeper::fixedTimeFactor is 0 unless a keeper exists.
    sky::createGameObject("Time Keeper")->addComponent<sky::TimeKeeper>();
}

sky::GameObject* CarFixture::box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                                 const glm::vec3& euler) {
    sky::GameObject* g = sky::createGameObject(name);
    g->transform().setPosition(center);
    g->transform().setEulerAngles(euler);
    g->addComponent<sky::BoxCollider>()->setSize(size);
    return g;
}

// Only x and z of the centre are used; height 1 centred at -0.5 puts the top at 0.
sky::GameObject* CarFixture::ground(float sx, float sz, const glm::vec3& c) {
    return box("Ground", {c.x, -0.5f, c.z}, {sx, 1, sz});
}

sky::GameObject* CarFixture::spawnCar(const glm::vec3& p, float heading) {
    auto tpl = sky::Resources::load<sky::Template>("Cars/StuntCar");
    sky::GameObject* g = sky::instantiate(*tpl, p, glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    car_ = g->getComponent<sky::VehicleRoot>();
    return g;
}

void CarFixture::steps(int n) { engine.frames(n, 0.02f); }
// Rounds, so a quotient just under a whole number doesn't lose a step.
void CarFixture::seconds(float s) { steps((int)std::lround(s / 0.02f)); }
sky::GameObject& CarFixture::carObject() const { return car_->gameObject(); }
sky::Rigidbody& CarFixture::body() const { return *car_->rigidbody(); }
sky::Motor& CarFixture::motor() const { return *car_->motor(); }
// Metres per second to miles per hour: 44.7 m/s is about 100.
float CarFixture::mph() const { return car_->speed() * 2.23694f; }

}  // namespace skytest
