#pragma once
// A camera that sits behind and above its target and follows it smoothly; the player can
// swing it around with the horizontal and vertical orbit inputs, and it swings back when
// they rest. stayFlat keeps it level with the horizon instead of tilting with the target;
// level means square to gravity, so under reversed gravity the view turns over with it.
// A wall or the road between the target and the camera pulls it in (CameraClearance).
// It moves its own object; a Camera on the same object reads fieldOfView.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CameraClearance.h"

namespace sky {

class Transform;

class OrbitCamera : public Component {
    SKY_TYPE(OrbitCamera, Component)
public:
    Ref<Transform> target;
    float distance = 6.5f;
    float height = 2.2f;
    float lookHeight = 0.8f;     // the point looked at, above the target
    bool stayFlat = true;
    float xInput = 0;            // horizontal orbit input
    float yInput = 0;            // vertical orbit input
    float xSpeed = 120;          // degrees per second at full input
    float ySpeed = 60;
    float followRate = 6;        // per second
    float returnRate = 2;        // how fast a released orbit swings back, per second
    float fieldOfView = 60;
    float collisionRadius = 0.35f;  // of the sphere kept clear of walls; 0 never pulls in
    float minDistance = 1.2f;       // closest it pulls in to the point it looks at
    float easeOutRate = 2.5f;       // per second, back out once the view is clear
    float reach = 0;                // written each frame: distance to the point it looks at

    // Sets up for a new target: its car's camera offsets, and straight behind it at once.
    void initialize();
    // Takes up new distance and height settings, gliding there rather than cutting.
    void retune();
    float currentDistance() const { return distance_; }
    float currentHeight() const { return height_; }

    void start() override;
    void lateUpdate() override;

private:
    glm::vec3 wantedPosition(const Transform& t);
    glm::vec3 clear(const Transform& t, const glm::vec3& wanted, float dt);
    CameraClearance clearance_;
    glm::vec3 smoothed_{0.0f};  // the follow position before any pull-in
    glm::vec3 placedAt_{0.0f};  // where it last put itself: moved by anyone else, it follows on from there
    float distance_ = 6.5f;
    float height_ = 2.2f;
    float heading_ = 0;  // radians, the target's last heading that was not straight up or down
    float yaw_ = 0;    // orbit offset, degrees
    float pitch_ = 0;
    bool initialized_ = false;
};

}  // namespace sky
