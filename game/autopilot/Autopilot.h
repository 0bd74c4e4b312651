#pragma once
// A driver for tests and demos. It drives the player's car through the touch controls
// (the same operations the HUD's pedals and arrows call), along the level's driving line
// at the line's speeds, presses the welcome panel's start button like a player would,
// and keeps the result: finished, fell into a fail zone, stuck, or out of time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/autopilot/AutopilotLine.h"
#include "game/autopilot/HazardTiming.h"

namespace sky {
class VehicleRoot;
}
namespace stunts {

class EndPoint;
class GameManager;
class LevelStatus;
class MobileInput;
class MobileInputGet;

class Autopilot : public sky::Component {
    SKY_TYPE(Autopilot, sky::Component)

public:
    enum class State { Waiting, Driving, Finished, Failed };

    float timeLimit = 300;    // seconds of driving before it gives up
    float braking = 8;        // m/s^2 it plans with on a line through the gates
    float stuckTime = 8;      // seconds nearly still before it calls the car stuck

    State state() const { return state_; }
    bool done() const { return state_ == State::Finished || state_ == State::Failed; }
    float driveTime() const { return driveTime_; }      // seconds since the car first moved under it
    int checkpointsPassed() const;
    int checkpointCount() const;
    const std::string& failure() const { return failure_; }  // why it failed
    float progress() const { return along_; }           // metres along the line
    float upsideDownDistance() const { return upsideDown_; }  // metres driven under reversed gravity
    int hazardHolds() const { return hazardHolds_; }     // times it held back for a moving hazard
    float lineLength() const { return line_.length(); }
    bool followsDrivingLine() const { return line_.planned(); }
    // "Level 3 (Classic): finished in 41.2 s, 3 of 3 checkpoints" and the like.
    std::string resultLine() const;

    // Drives this line from now on in place of the scene's (a mission's course), from a
    // fresh start: driving, not stuck, no failure. An empty line holds the car on its brake.
    void follow(AutopilotLine line);

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    bool findLevel();
    void buildLine();
    void watchLevel();
    void drive(sky::VehicleRoot& car);
    void send(float accel, float brake, float steer, float ebrake);
    void fail(const std::string& why);
    float steerFor(sky::VehicleRoot& car, const glm::vec3& target) const;

    sky::Ref<sky::GameObject> car_;
    sky::Ref<sky::VehicleRoot> root_;
    sky::Ref<MobileInput> controls_;
    sky::Ref<MobileInputGet> reader_;
    sky::Ref<GameManager> game_;
    sky::Ref<EndPoint> finish_;
    std::vector<sky::Ref<LevelStatus>> failZones_;
    AutopilotLine line_;
    HazardTiming hazards_;
    size_t hint_ = 0;
    float along_ = 0;
    float driveTime_ = 0;
    float stillFor_ = 0;
    float upsideDownFor_ = 0;
    float upsideDown_ = 0;
    float wheelbase_ = 2.65f;
    int hazardHolds_ = 0;
    State state_ = State::Waiting;
    bool lineGiven_ = false;
    std::string failure_;
};

}  // namespace stunts
