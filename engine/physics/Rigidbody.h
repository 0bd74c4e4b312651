#pragma once
// A body the physics world moves: mass, velocities, forces and torques, the kinematic and
// gravity switches and per-axis freezes. Its shape is made of the colliders on its object
// and on children without a rigid body of their own. It joins the world while enabled and
// active; in between its settings and velocities are kept.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace sky {

struct BodyProxy;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// Bit flags for Rigidbody::constraints (world axes).
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Component {
    SKY_TYPE(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    int constraints() const { return constraints_; }
    void setConstraints(int flags);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSecond);
    // Whether Bullet may put the body to sleep when it comes to rest (vehicles say no).
    bool sleepAllowed() const { return sleepAllowed_; }
    void setSleepAllowed(bool allowed);

    // World-space velocities (metres and radians per second).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    // Pose of the object as the physics world has it (the transform's after each step).
    glm::vec3 position() const;
    glm::quat rotation() const;
    void movePosition(const glm::vec3& p);  // a kinematic body pushes what it moves into
    void moveRotation(const glm::quat& q);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);

    // Centre of mass relative to the object's origin, in its rotated (unscaled) frame.
    // Automatic: the volume-weighted centre of its colliders.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    glm::vec3 inertiaTensor() const;  // principal moments in the body frame

    bool isSleeping() const;
    void wakeUp();
    void sleep();
    // Whether any of its solid colliders touches another collider after the last step.
    bool isColliding() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    void applySettings();  // pushes changed settings into the live body
    BodyProxy* readyProxy() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 50.0f;
    bool sleepAllowed_ = true;
    bool automaticCenterOfMass_ = true;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 velocity_{0.0f};         // kept while the body is out of the world
    glm::vec3 angularVelocity_{0.0f};
    BodyProxy* proxy_ = nullptr;       // set while in the world; owned by the world
};

}  // namespace sky
