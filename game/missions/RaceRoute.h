#pragma once
// The line a head-to-head race is driven along: the first child of the race object. Each
// opponent's follow driver steers for a pacer of its own, a point a little way down the
// line, and is asked to keep up with the race's pace for the mission's tier (a point that
// runs down the line at that speed, never more than `lead` metres ahead of its car), as
// fast as the bends ahead allow. Neither passes a gate the car has not driven through, so
// a driver that misses one is held there as the player is. The route keeps the race clock.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class HeadToHeadRace;
class LevelManager;

class RaceRoute : public sky::Component {
    SKY_TYPE(RaceRoute, sky::Component)

public:
    std::vector<glm::vec3> points;  // the middle of the road, start to finish, world positions
    std::vector<float> pace;        // m/s the pacers move at, by tier 0, 1, 2
    float lead = 40;                // metres the pace may run ahead of a car that has lost time
    float checkpointRadius = 8;     // metres from a gate's middle that count as driving through it

    void awake() override;
    void fixedUpdate() override;

    // Hands the opponent's follow driver a pacer of its own.
    void join(sky::GameObject& car, int slot);

    bool racing() const;
    // Every car in the race: the player's (tag "Car") and the opponents'.
    std::vector<sky::GameObject*> cars() const;
    float clock() const { return clock_; }  // seconds since the start
    float paceNow() const { return pace_; }
    int tier() const { return tier_; }

    // The line: its length, a point and the heading at a distance along it, and the
    // distance along it of the point nearest to p (searching near `hint`, a segment
    // index the caller keeps).
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    glm::vec3 at(float s) const;
    glm::vec3 headingAt(float s) const;
    // The most a car may drive at `s` to take every bend of the next stretch, braking at `braking` m/s^2.
    float safeSpeed(float s, float braking) const;
    float project(const glm::vec3& p, size_t& hint) const;

    // The course's gates (the ring positions, start gate first) and where each lies along the line.
    int checkpoints() const { return (int)gates_.size(); }
    const glm::vec3& gate(int i) const { return gates_[(size_t)i]; }
    float gateAlong(int i) const { return gateAlong_[(size_t)i]; }
    // Whether a car at p drives through gate i.
    bool through(const glm::vec3& p, int i) const;


private:
    size_t segmentAt(float s) const;
    void readCourse();

    std::vector<float> along_;
    std::vector<float> bendSpeed_;  // per point, from how sharply the line turns there
    std::vector<glm::vec3> gates_;
    std::vector<float> gateAlong_;
    sky::Ref<HeadToHeadRace> race_;
    std::vector<sky::Ref<sky::GameObject>> racers_;
    sky::Ref<LevelManager> course_;
    float clock_ = 0, pace_ = 0;
    int tier_ = 0;
    bool paced_ = false;
};

}  // namespace stunts
