#pragma once
// The town's traffic: computer-driven cars on the road grid, in their lanes, turning at
// the junctions, keeping their distance, waiting for a clear junction and giving way to
// the player's car. The settings' traffic switch ("TrafficState", on when never set)
// brings them in and takes them away, at once when it changes.
#include <glm/glm.hpp>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
class Rigidbody;
class Template;
}  // namespace sky

namespace stunts {

class TrafficCar;

class TrafficManager : public sky::Component {
    SKY_TYPE(TrafficManager, sky::Component)

public:
    std::vector<std::shared_ptr<sky::Template>> carTemplates;  // taken in turn
    int cars = 14;
    // The grid: `lines` streets (along z, at x = origin.x + i spacing) crossing `lines`
    // avenues (along x, at z = origin.y + j spacing).
    glm::vec2 origin{0.0f};
    int lines = 6;
    float spacing = 104;
    float roadWidth = 14;
    float laneOffset = 3.5f;    // lane centre from the road's centre line
    float cruiseSpeed = 10;     // m/s
    int seed = 15;
    int activeCars = 0;         // written each frame: cars driving now

    bool trafficOn() const { return on_; }
    int carCount() const;
    // The town's roads are closed while a race runs on them: no traffic until they open.
    void closeRoads(bool closed) { roadsClosed_ = closed; }
    // Whether a point lies on the town's road grid (its streets and the blocks between).
    bool onGrid(const glm::vec3& p) const;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // The stored switch: on unless "TrafficState" holds 0 (or below).
    static bool switchedOn();

private:
    bool roadsClosed_ = false;
    void spawn();
    void clear();
    void startLane(TrafficCar& car, glm::ivec2 from, glm::ivec2 dir);
    void startTurn(TrafficCar& car);
    void drive(TrafficCar& car, float dt);
    bool inGrid(glm::ivec2 n) const { return n.x >= 0 && n.y >= 0 && n.x < lines && n.y < lines; }
    glm::vec3 nodePosition(glm::ivec2 n) const;
    glm::vec3 right(glm::ivec2 d) const;
    bool junctionFree(const TrafficCar& car, glm::ivec2 n) const;
    float playerLimit(const TrafficCar& car) const;
    float queueLimit(const TrafficCar& car) const;
    sky::Ref<TrafficCar>& holder(glm::ivec2 n) { return holders_[(size_t)(n.y * lines + n.x)]; }

    std::vector<sky::Ref<TrafficCar>> cars_;
    std::vector<sky::Ref<TrafficCar>> holders_;  // per junction: the car crossing it
    sky::Ref<sky::GameObject> player_;
    glm::vec3 playerPos_{0.0f}, playerVel_{0.0f};
    bool hasPlayer_ = false;
    std::mt19937 rng_;
    bool on_ = false;
};

}  // namespace stunts
