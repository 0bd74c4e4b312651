#pragma once
// The line a head-to-head race is driven along: the first child of the race object. Each
// opponent gets a pacer of its own, a point that moves along the line at the race's pace
// for the mission's tier, never more than `lead` metres ahead of its car and never past a
// checkpoint its car has not driven through, so a driver that misses a gate is held there
// as the player is. The route also keeps the race clock, from the start to the last car.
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
    float lead = 22;                // metres a pacer may run ahead of its car
    float checkpointRadius = 8;     // metres from a gate's middle that count as driving through it

    void awake() override;
    void fixedUpdate() override;

    // Hands the opponent's follow driver a pacer of its own.
    void join(sky::GameObject& car, int slot);

    bool racing() const;
    float clock() const { return clock_; }  // seconds since the start
    float paceNow() const { return pace_; }
    int tier() const { return tier_; }

    // The line: its length, a point and the heading at a distance along it, and the
    // distance along it of the point nearest to p (searching near `hint`, a segment
    // index the caller keeps).
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    glm::vec3 at(float s) const;
    glm::vec3 headingAt(float s) const;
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
    std::vector<glm::vec3> gates_;
    std::vector<float> gateAlong_;
    sky::Ref<HeadToHeadRace> race_;
    sky::Ref<LevelManager> course_;
    float clock_ = 0, pace_ = 0;
    int tier_ = 0;
    bool paced_ = false;
};

}  // namespace stunts
