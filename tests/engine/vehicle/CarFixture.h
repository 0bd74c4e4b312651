#pragma once
// A headless loop with the game's car template and a flat test ground.
#include <glm/glm.hpp>
#include <string>

#include "TestSupport.h"

namespace sky {
class GameObject;
class Motor;
class Rigidbody;
class VehicleRoot;
}  // namespace sky

namespace skytest {

class CarFixture {
public:
    CarFixture();
    // Ground: a box whose top is at y = 0, size x by z.
    sky::GameObject* ground(float sizeX = 600, float sizeZ = 2000, const glm::vec3& center = {0, 0, 500});
    sky::GameObject* box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                         const glm::vec3& eulerDegrees = glm::vec3(0));
    sky::GameObject* spawnCar(const glm::vec3& position = {0, 0.1f, 0}, float headingDegrees = 0);
    void seconds(float s);  // whole fixed steps of 0.02 s, one per frame
    void steps(int n);
    sky::VehicleRoot& car() const { return *car_; }
    sky::GameObject& carObject() const;
    sky::Rigidbody& body() const;
    sky::Motor& motor() const;
    float mph() const;

    EngineFixture engine;

private:
    sky::VehicleRoot* car_ = nullptr;
};

}  // namespace skytest
