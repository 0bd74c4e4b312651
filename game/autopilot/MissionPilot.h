#pragma once
// Drives one free-roam mission as a player would: sets the chosen difficulty tier, drives
// into the mission's marker, presses Start in its popup and Accept on the objective panel,
// then steers the autopilot through the rings in order (or at the speed traps flat out,
// or from one breakable target to the nearest next) until the course is won or lost. A
// car that is stuck, upside down or past a ring it missed goes back with the HUD's
// respawn button. In a race it waits out the start, then drives the race's own line.
// It keeps the result: time or score against the target, reward paid.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Button;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class Autopilot;
class LevelManager;
class MissionManager;
class RaceCourse;

class MissionPilot : public sky::Component {
    SKY_TYPE(MissionPilot, sky::Component)

public:
    enum class Phase { Setup, Approach, Popup, Objective, Driving, Paying, Won, Lost };

    int mission = 0;
    int tier = 0;
    float giveUpAfter = 400;  // seconds of game time for the whole run

    Phase phase() const { return phase_; }
    bool done() const { return phase_ == Phase::Won || phase_ == Phase::Lost; }
    bool won() const { return phase_ == Phase::Won; }
    const std::string& failure() const { return failure_; }
    const std::string& kind() const { return kind_; }
    float courseTime() const { return courseTime_; }  // seconds from accept to the win or loss
    float limit() const { return limit_; }            // the course's time at this tier; 0: untimed
    float score() const { return score_; }            // speed-trap sum (mph) or targets broken
    float target() const { return target_; }          // what the score must reach
    int rewardPaid() const { return paid_; }
    int respawns() const { return respawns_; }
    bool race() const { return raceMode_; }
    // The race course being driven (null outside a race); it stays until the course is cleared.
    RaceCourse* raceCourse() const;
    // "mission 4 Highway Dash (Time Trail), tier 2 (Hard): won in 52.3 s of 64.0 s, reward 2100 paid".
    std::string resultLine() const;

    void update() override;

private:
    void setup();
    void approach();
    void nextSide();
    void popup();
    void objective();
    void drive();
    void paying();
    void lose(const std::string& why);
    void planRings();
    void planTargets();
    void planRace();
    void recover(const char* why);
    bool press(sky::GameObject* button, const char* what);
    sky::Button* buttonCalling(sky::GameObject* under, const std::string& method) const;
    sky::VehicleRoot* carBody();

    Phase phase_ = Phase::Setup;
    sky::Ref<MissionManager> manager_;
    sky::Ref<LevelManager> course_;
    sky::Ref<RaceCourse> raceCourse_;
    sky::Ref<Autopilot> driver_;
    sky::Ref<sky::GameObject> car_;
    sky::Ref<sky::GameObject> marker_;
    int side_ = -1;
    std::string name_, kind_, tierName_, failure_;
    int type_ = 0;
    float clock_ = 0, phaseClock_ = 0, courseTime_ = 0, limit_ = 0, score_ = 0, target_ = 0;
    int paid_ = 0, coinsBefore_ = 0, respawns_ = 0, plannedAt_ = -1;
    float stillFor_ = 0;
    bool trapMode_ = false, wreckMode_ = false, raceMode_ = false;
    glm::vec3 aim_{0.0f};  // the ring the current line leads to
};

}  // namespace stunts
