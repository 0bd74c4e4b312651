#pragma once
// Records the physics callbacks an object receives, and helpers to build test worlds.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace sky {
class BoxCollider;
class GameObject;
class Rigidbody;
class SphereCollider;
}  // namespace sky

namespace skytest {

class ContactProbe : public sky::Component {
    SKY_TYPE(ContactProbe, sky::Component)
public:
    std::vector<std::string> events;  // "enter:Other", "exit:Other", "hit:Other"
    std::vector<sky::Collision> collisions;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void onCollisionEnter(const sky::Collision& c) override;
    int count(const std::string& event) const;
};

// Objects at the root of the active scene; the returned pointers live until the scene goes.
sky::GameObject* makeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, float mass = 0,
                         bool trigger = false);
sky::GameObject* makeSphere(const std::string& name, const glm::vec3& position, float radius, float mass = 0,
                            bool trigger = false);
sky::Rigidbody* bodyOf(sky::GameObject* g);

}  // namespace skytest
