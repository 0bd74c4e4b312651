#include "game/autopilot/HazardTiming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/props/MovingHazard.h"

namespace stunts {
namespace {
constexpr float kStep = 0.08f;      // seconds between samples of a run
constexpr float kHorizon = 9.0f;    // seconds a run is followed
constexpr float kBrake = 6.0f;      // m/s^2 it slows at
constexpr float kSlack = 0.35f;     // seconds of margin either side of the planned pass
constexpr float kRefind = 1.0f;     // seconds between looks for new hazards (balls)
constexpr float kShort = 6.0f;      // metres short of a hazard's reach it means to stop
constexpr float kEase = 3.0f;       // m/s^2 it slows at for a hazard: late and gently, never hard on a crest

// The speed to be at `gap` metres before reaching the hazard at `target`, slowing gently.
float easedSpeed(float target, float gap, float want) {
    // Aimed a few metres short: the car follows a falling speed a little late.
    return std::min(want, std::max(target, std::sqrt(target * target + 2 * kEase * std::max(0.0f, gap - kShort))));
}
constexpr float kShares[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.42f, 0.34f, 0.26f, 0.18f, 0.0f};
}  // namespace

void HazardTiming::find() {
    tracked_.clear();
    for (MovingHazard* h : sky::GameObject::findObjectsOfType<MovingHazard>()) tracked_.push_back({sky::Ref<MovingHazard>(h)});
}

int HazardTiming::hits(const AutopilotLine& line, float along, float speed, float target, float want, const Tracked& t) const {
    const MovingHazard* h = t.hazard.get();
    int count = 0;
    float s = along, v = speed;
    const float past = t.along + t.reach + kCarHalf + kCarRadius;
    const float entry = t.along - t.reach - kCarHalf - kCarRadius;
    for (float time = kStep; time <= kHorizon && s < past; time += kStep) {
        float dv = easedSpeed(target, entry - s, want) - v;
        v += std::clamp(dv, -kBrake * kStep, accel_ * kStep);
        s += std::max(0.0f, v) * kStep;
        if (s < t.along - t.reach - kCarHalf - kCarRadius) continue;
        glm::vec3 mid = line.positionAt(s), ahead = line.positionAt(s + 1.0f);
        glm::vec3 dir = ahead - mid;
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
        // The car keeps its own pace, not quite the planned one: clear a little either side in time too.
        bool touched = false;
        for (float when : {time - kSlack, time, time + kSlack})
            for (float off : {-kCarHalf, 0.0f, kCarHalf})
                touched = touched || h->touchesIn(std::max(0.0f, when), mid + dir * off + glm::vec3(0, 0.8f, 0), kCarRadius);
        if (touched) ++count;
    }
    return count;
}

float HazardTiming::cap(const AutopilotLine& line, float along, float speed, float want) {
    holding_ = false;
    // How fast this car picks up speed, from what it did while speeding up.
    const float dt = sky::Time::fixedDeltaTime();
    if (speed > lastSpeed_ + 0.02f && speed > 1.0f) accel_ = std::clamp(accel_ * 0.97f + 0.03f * (speed - lastSpeed_) / dt, 1.5f, 6.0f);
    lastSpeed_ = speed;
    refind_ -= dt;
    if (refind_ <= 0) {
        find();
        refind_ = kRefind;
    }
    float capped = want;
    for (Tracked& t : tracked_) {
        MovingHazard* h = t.hazard.get();
        if (!h || !h->moving() || !h->gameObject().activeInHierarchy()) continue;
        glm::vec3 centre;
        h->reach(centre, t.reach);
        size_t hint = 0;
        t.along = line.project(centre, hint);
        glm::vec3 nearest = line.positionAt(t.along);
        t.onLine = glm::length(glm::vec2(nearest.x - centre.x, nearest.z - centre.z)) < t.reach + kCarRadius + 1.0f &&
                   std::abs(nearest.y - centre.y) < t.reach + 4.0f;
        if (!t.onLine || t.along + t.reach < along - kCarHalf || t.along - t.reach > along + kLookAhead) continue;
        // The fastest run that stays clear; failing that, the one that touches least.
        float best = -1, leastSpeed = 0;
        int least = 1 << 30;
        for (float share : kShares) {
            float target = want * share;
            int n = hits(line, along, speed, target, want, t);
            if (n == 0) {
                best = target;
                break;
            }
            if (n < least) least = n, leastSpeed = target;
        }
        float choice = easedSpeed(best >= 0 ? best : leastSpeed, t.along - t.reach - kCarHalf - kCarRadius - along, want);
        if (choice < capped) capped = choice;
    }
    holding_ = capped < want - 0.01f;
    return capped;
}

}  // namespace stunts
