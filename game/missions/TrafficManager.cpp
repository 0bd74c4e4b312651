/*
 * Keeps a set of cars circulating on a square grid of junctions, each car alternating between a
 * straight lane leg and a turn leg through a junction. update() compares the wanted state with on_
 * and spawns or clears on a change, while fixedUpdate() takes one snapshot of the player and then
 * drives each car against it. drive() takes the lowest of several speed limits, moves the car
 * along its leg and starts the next one. The cars share holders_, one slot per junction: a slot is
 * claimed before a car enters and released when its turn ends, so two cars don't cross together.
 * start() has to size holders_ before any car is driven.
 */
#include "game/missions/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/TrafficCar.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(TrafficManager) {
    t.field("carTemplates", &TrafficManager::carTemplates);
    t.field("cars", &TrafficManager::cars);
    t.field("origin", &TrafficManager::origin);
    t.field("lines", &TrafficManager::lines);
    t.field("spacing", &TrafficManager::spacing);
    t.field("roadWidth", &TrafficManager::roadWidth);
    t.field("laneOffset", &TrafficManager::laneOffset);
    t.field("cruiseSpeed", &TrafficManager::cruiseSpeed);
    t.field("seed", &TrafficManager::seed);
    t.field("activeCars", &TrafficManager::activeCars);
}

namespace {
constexpr float kAccel = 2.5f;         // m/s²
constexpr float kBrake = 6.0f;         // m/s², planned stops
constexpr float kHardBrake = 14.0f;    // m/s², for the player
constexpr float kGap = 7.0f;           // metres kept to the car ahead, centre to centre
constexpr float kPlayerClear = 3.2f;   // closer than this the player's path counts as ours
constexpr float kInf = std::numeric_limits<float>::infinity();

// Distances and directions to the player and between cars are taken on the ground plane, so a
// height difference doesn't count.
glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }
// A speed limit that comes down with the room left, and is a standstill once crawling.
float creep(float limit) { return limit < 0.5f ? 0.0f : limit; }
// Grid counterpart of right(): a grid step's y is world z, so (1, 0), heading along +x, gives (0,
// -1), which is -z.
glm::ivec2 rightOf(glm::ivec2 d) { return {d.y, -d.x}; }
}  // namespace

bool TrafficManager::switchedOn() { return Prefs::getInt("TrafficState", 1) > 0; }

// References to destroyed cars test false, so they aren't counted even before fixedUpdate() drops
// them from the list.
int TrafficManager::carCount() const {
    int n = 0;
    for (const auto& c : cars_) n += c ? 1 : 0;
    return n;
}

glm::vec3 TrafficManager::nodePosition(glm::ivec2 n) const {
    return {origin.x + (float)n.x * spacing, 0.0f, origin.y + (float)n.y * spacing};
}

bool TrafficManager::onGrid(const glm::vec3& p) const {
    // The margin is a full road width beyond the outermost centre lines. With the defaults the
    // span is 5 * 104 = 520, so x from -14 to 534 counts as on the grid. Height is ignored.
    const float span = (float)(lines - 1) * spacing, edge = roadWidth;
    return p.x >= origin.x - edge && p.x <= origin.x + span + edge && p.z >= origin.y - edge && p.z <= origin.y + span + edge;
}

glm::vec3 TrafficManager::right(glm::ivec2 d) const { return glm::vec3(d.y, 0, -d.x); }

void TrafficManager::start() {
    rng_.seed((uint32_t)seed);
    // One slot per junction, indexed y * lines + x. holder() and junctionFree() compute that index
    // from `lines`, so its value must not change after this.
    holders_.assign((size_t)std::max(0, lines * lines), {});
    update();
}

void TrafficManager::onDestroy() { clear(); }

// Acts only when the wanted state differs from on_, so closeRoads() and a changed preference take
// effect at the next frame's call.
void TrafficManager::update() {
    bool want = switchedOn() && !roadsClosed_;
    if (want && !on_) spawn();
    else if (!want && on_) clear();
    activeCars = carCount();
}

void TrafficManager::clear() {
    for (auto& c : cars_)
        if (TrafficCar* car = c.get()) sky::destroy(car->gameObject());
    cars_.clear();
    // Junction claims go with the cars, so the next spawn begins with each junction free.
    for (auto& h : holders_) h.reset();
    on_ = false;
}

void TrafficManager::spawn() {
    // Set before the checks below, so a bad setup warns once per switching on instead of on each
    // update().
    on_ = true;
    // A lane leg is cut short by half a road plus 1 at both ends, leaving spacing - roadWidth - 2
    // metres (88 with the defaults). That has to stay above zero.
    if (carTemplates.empty() || lines < 2 || spacing <= roadWidth + 2) {
        sky::Log::warning(describe() + ": no car templates or no road grid; no traffic");
        return;
    }
    sky::GameObject* player = sky::GameObject::findWithTag("Car");
    struct Edge {
        glm::ivec2 from, dir;
    };
    std::vector<Edge> edges;
    const glm::ivec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int j = 0; j < lines; ++j)
        for (int i = 0; i < lines; ++i)
            for (glm::ivec2 d : dirs)
                if (inGrid(glm::ivec2(i, j) + d)) edges.push_back({{i, j}, d});
    std::shuffle(edges.begin(), edges.end(), rng_);
    std::uniform_real_distribution<float> pace(0.85f, 1.15f);
    size_t kind = 0;
    for (const Edge& e : edges) {
        // `cars` is an upper bound: skipped edges, empty templates and a small grid can all leave
        // fewer.
        if ((int)cars_.size() >= cars) break;
        glm::vec3 mid = (nodePosition(e.from) + nodePosition(e.from + e.dir)) * 0.5f + right(e.dir) * laneOffset;
        // Nobody appears right beside the player.
        if (player && glm::length(flat(mid - player->transform().position())) < 40) continue;
        // The counter moves on even when the template turns out empty, so one bad entry can't
        // stall the rotation.
        const auto& tpl = carTemplates[kind++ % carTemplates.size()];
        if (!tpl) continue;
        sky::GameObject* obj = sky::instantiate(*tpl, mid, glm::quat(1, 0, 0, 0));
        if (!obj) continue;
        TrafficCar* car = obj->getComponent<TrafficCar>();
        if (!car) car = obj->addComponent<TrafficCar>();
        // Varies the pace by 15% either way: a cruiseSpeed of 10 gives 8.5 to 11.5 m/s.
        car->cruise = cruiseSpeed * pace(rng_);
        startLane(*car, e.from, e.dir);
        // Starts the car halfway along its lane, which leaves it room to brake before its first
        // junction.
        car->advance(car->remaining() * 0.5f);
        car->speed = car->cruise * 0.6f;
        glm::vec3 h = car->heading();
        // Yaw is measured from +z towards +x: heading +z gives 0 degrees and heading +x gives 90.
        car->yaw = glm::degrees(std::atan2(h.x, h.z));
        obj->transform().setPosition(car->position());
        obj->transform().setRotation(glm::angleAxis(glm::radians(car->yaw), glm::vec3(0, 1, 0)));
        cars_.push_back(car);
    }
}

// Lays a straight leg from the exit edge of one junction to the entry edge of the next, shifted
// into the right-hand lane. With the defaults, node (0, 0) towards (1, 0) runs from (8, 0, -3.5)
// to (96, 0, -3.5). car.node becomes the junction ahead.
void TrafficManager::startLane(TrafficCar& car, glm::ivec2 from, glm::ivec2 dir) {
    glm::ivec2 to = from + dir;
    float h = roadWidth * 0.5f + 1.0f;
    glm::vec3 d(dir.x, 0, dir.y), r = right(dir) * laneOffset;
    car.leg.points = {nodePosition(from) + d * h + r, nodePosition(to) - d * h + r};
    car.leg.throughJunction = false;
    car.segment = 0;
    car.along = 0;
    car.node = to;
    car.dir = dir;
}

// Picks the way out by weighted chance and lays the path across the junction. Its ends match those
// of startLane(), so the car passes from leg to leg without a jump.
void TrafficManager::startTurn(TrafficCar& car) {
    glm::ivec2 d = car.dir, n = car.node;
    glm::ivec2 options[3] = {d, rightOf(d), -rightOf(d)};
    const int weights[3] = {2, 1, 1};
    int total = 0;
    for (int k = 0; k < 3; ++k) total += inGrid(n + options[k]) ? weights[k] : 0;
    glm::ivec2 next = -d;  // a dead end: back the way it came
    if (total > 0) {
        // With all three ways open total is 4: picks 0 and 1 go straight, 2 right and 3 left.
        // Where straight on leaves the grid total is 2, and 0 means right, 1 left.
        int pick = std::uniform_int_distribution<int>(0, total - 1)(rng_);
        for (int k = 0; k < 3; ++k) {
            if (!inGrid(n + options[k])) continue;
            if (pick < weights[k]) {
                next = options[k];
                break;
            }
            pick -= weights[k];
        }
    }
    float h = roadWidth * 0.5f + 1.0f;
    glm::vec3 c = nodePosition(n), fd(d.x, 0, d.y), nd(next.x, 0, next.y);
    glm::vec3 p0 = c - fd * h + right(d) * laneOffset, p1 = c + nd * h + right(next) * laneOffset;
    std::vector<glm::vec3> pts{p0};
    if (next != d) {
        // A curve from lane to lane round the corner where the two lanes cross.
        glm::vec3 corner = next == -d ? c : c + right(d) * laneOffset + right(next) * laneOffset;
        constexpr int kSteps = 10;
        // Samples a quadratic Bezier at t = 0.1 to 0.9. The end points are added separately, so
        // they are exact.
        for (int s = 1; s < kSteps; ++s) {
            float t = (float)s / kSteps;
            pts.push_back((1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * corner + t * t * p1);
        }
    }
    pts.push_back(p1);
    car.leg.points = std::move(pts);
    car.leg.throughJunction = true;
    car.segment = 0;
    car.along = 0;
    // Only the direction changes here. car.node stays on this junction, because drive() still
    // needs it to release the slot and to start the next lane.
    car.dir = next;
}

bool TrafficManager::junctionFree(const TrafficCar& car, glm::ivec2 n) const {
    const sky::Ref<TrafficCar>& h = holders_[(size_t)(n.y * lines + n.x)];
    // A slot the car already holds doesn't block it.
    if (h && h.get() != &car) return false;
    if (!hasPlayer_) return true;
    // The player near the junction, or heading into it within a few seconds, goes first.
    glm::vec3 to = flat(nodePosition(n) - playerPos_);
    float d = glm::length(to);
    // About 25 m for a 14 m road, whichever way the player is moving.
    if (d < roadWidth * 1.8f) return false;
    glm::vec3 v = flat(playerVel_);
    float speed = glm::length(v);
    // The dot product test accepts headings within about 45 degrees of the junction, and the time
    // test 4.5 seconds of travel: at 20 m/s that reaches 90 m out. The speed test comes first, so
    // the division never sees zero.
    return !(speed > 2.0f && glm::dot(v, to) > 0.7f * speed * d && d / speed < 4.5f);
}

float TrafficManager::queueLimit(const TrafficCar& car) const {
    glm::vec3 p = car.position(), f = car.heading();
    float gap = kInf;
    for (const auto& ref : cars_) {
        const TrafficCar* o = ref.get();
        if (!o || o == &car) continue;
        glm::vec3 rel = flat(o->position() - p);
        float along = glm::dot(rel, f);
        if (along <= 0 || along > 25) continue;
        // The oncoming lane is two lane offsets away, 7 m by default, so its cars fall outside
        // this strip.
        if (glm::length(rel - f * along) > 2.4f) continue;
        gap = std::min(gap, along);
    }
    // The metres beyond kGap are used directly as m/s: a car 12 m ahead allows 5 m/s, and one at
    // 7.4 m gives 0.4, which creep() turns into a stop.
    return gap == kInf ? kInf : creep(gap - kGap);
}

float TrafficManager::playerLimit(const TrafficCar& car) const {
    if (!hasPlayer_) return kInf;
    glm::vec3 p = car.position(), f = car.heading();
    glm::vec3 rel = flat(playerPos_ - p);
    float along = glm::dot(rel, f), lateral = glm::length(rel - f * along);
    float limit = kInf;
    // Slows in proportion to the room left: a player 18 m ahead allows 8 m/s, one at 8 m or less
    // none.
    if (along > 0 && along < 30 && lateral < kPlayerClear) limit = creep((along - 8.0f) * 0.8f);
    // Where the player will pass in the next seconds: stop short of it. A car already in a
    // junction drives on out of the player's way instead.
    if (!car.leg.throughJunction && along > -3) {
        glm::vec3 relv = flat(playerVel_) - f * car.speed;
        float vv = glm::dot(relv, relv);
        // Time of closest approach if both keep their velocity, held between now and 2.5 seconds.
        // For a standing player 20 m ahead of a car doing 10 m/s it is 200 / 100 = 2 s, with no
        // distance left, so the limit becomes 0. Nearly equal velocities use the present distance,
        // which avoids dividing by almost zero.
        float t = vv > 1e-4f ? std::clamp(-glm::dot(rel, relv) / vv, 0.0f, 2.5f) : 0.0f;
        if (glm::length(rel + relv * t) < kPlayerClear) limit = 0;
    }
    return limit;
}

// One physics step for one car: claim the junction or plan a stop, settle the speed, advance along
// the leg, change legs at its end, then write the pose.
void TrafficManager::drive(TrafficCar& car, float dt) {
    float limit = car.cruise;
    car.waiting = false;
    if (!car.leg.throughJunction && !car.holdsJunction) {
        float remain = car.remaining();
        // Braking distance v²/2a plus 3 m. At 10 m/s that is 11.3 m, so the car asks for the
        // junction from 13.3 m away, while it can still stop.
        float stopping = car.speed * car.speed / (2 * kBrake) + 3.0f;
        if (remain < stopping + 2.0f) {
            if (inGrid(car.node) && junctionFree(car, car.node)) {
                // Claiming at once matters because cars are driven one after another: the next car
                // in this same step already finds the junction taken.
                holder(car.node) = &car;
                car.holdsJunction = true;
            } else {
                // The highest speed from which kBrake still stops the car half a metre before the
                // lane's end: with 3.5 m left it is 6 m/s.
                limit = std::min(limit, std::sqrt(2 * kBrake * std::max(0.0f, remain - 0.5f)));
                car.waiting = remain < 3.0f;
            }
        }
    }
    limit = std::min(limit, queueLimit(car));
    float forPlayer = playerLimit(car);
    limit = std::min(limit, forPlayer);
    // `limit` already includes forPlayer, so the two are equal only when the player sets the
    // lowest limit, and then the harder braking applies. The max keeps braking from going below
    // the limit.
    if (car.speed > limit) car.speed = std::max(limit, car.speed - (forPlayer <= limit ? kHardBrake : kBrake) * dt);
    else car.speed = std::min(limit, car.speed + kAccel * dt);
    if (car.speed < 0.05f && limit < 0.05f) car.waiting = true;

    float step = car.speed * dt;
    float left = car.advance(step);
    if (car.remaining() <= 0) {
        if (!car.leg.throughJunction) {
            if (car.holdsJunction) {
                startTurn(car);
                // Distance left over from the finished leg is spent on the new one, so changing
                // legs costs no movement.
                car.advance(left);
            } else {
                // Without the junction the car stands at the lane's end and asks again on the next
                // step.
                car.speed = 0;
            }
        } else {
            // Release before startLane(), which overwrites car.node with the next junction.
            if (holder(car.node).get() == &car) holder(car.node).reset();
            car.holdsJunction = false;
            startLane(car, car.node, car.dir);
            car.advance(left);
        }
    }

    glm::vec3 h = car.heading();
    float wanted = glm::degrees(std::atan2(h.x, h.z));
    float delta = std::fmod(wanted - car.yaw + 540.0f, 360.0f) - 180.0f;
    car.yaw += delta * std::clamp(10.0f * dt, 0.0f, 1.0f);
    glm::vec3 pos = car.position();
    glm::quat rot = glm::angleAxis(glm::radians(car.yaw), glm::vec3(0, 1, 0));
    if (sky::Rigidbody* rb = car.getComponent<sky::Rigidbody>(); rb && rb->isKinematic()) {
        rb->movePosition(pos);
        rb->moveRotation(rot);
    } else {
        car.transform().setPosition(pos);
        car.transform().setRotation(rot);
    }
    car.spinWheels(step);
}

void TrafficManager::fixedUpdate() {
    if (!on_ || cars_.empty()) return;
    sky::GameObject* player = player_.get();
    // The search by tag runs only while no player is known. An inactive player stays referenced
    // but isn't given way to.
    if (!player) player_ = player = sky::GameObject::findWithTag("Car");
    hasPlayer_ = player && player->activeInHierarchy();
    if (hasPlayer_) {
        playerPos_ = player->transform().position();
        sky::Rigidbody* rb = player->getComponent<sky::Rigidbody>();
        playerVel_ = rb ? rb->velocity() : glm::vec3(0.0f);
    }
    // Drops cars destroyed elsewhere before the loop goes over the list.
    std::erase_if(cars_, [](const sky::Ref<TrafficCar>& c) { return !c; });
    const float dt = sky::Time::fixedDeltaTime();
    for (auto& ref : cars_)
        if (TrafficCar* car = ref.get()) drive(*car, dt);
}

}  // namespace stunts
