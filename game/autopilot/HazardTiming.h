#pragma once
// How the autopilot gets past the moving hazards: it looks at each hammer, fan, spinner,
// barrier and loose ball ahead, tries a few speeds (from the line's speed down to a stop)
// and drives at the fastest one with which the car is never where the hazard will be.
#include <vector>

#include "engine/core/Ref.h"
#include "game/autopilot/AutopilotLine.h"

namespace stunts {

class MovingHazard;

class HazardTiming {
public:
    static constexpr float kLookAhead = 90.0f;  // metres
    static constexpr float kCarRadius = 1.35f;  // each of three spheres along the car
    static constexpr float kCarHalf = 1.7f;     // metres from the car's middle to its ends' spheres

    // The hazards of the scene (loose balls that come later are found as they appear).
    void find();
    // The speed to drive at now: `want` when nothing ahead is in the way.
    float cap(const AutopilotLine& line, float along, float speed, float want);
    // Whether it held the car back in the last call.
    bool holding() const { return holding_; }

private:
    struct Tracked {
        sky::Ref<MovingHazard> hazard;
        float along = 0;   // where it is on the line
        float reach = 0;   // how far from there it can reach
        bool onLine = false;
    };
    // How many samples of a run at `target` m/s touch the hazard.
    int hits(const AutopilotLine& line, float along, float speed, float target, float want, const Tracked& t) const;

    std::vector<Tracked> tracked_;
    float refind_ = 0;
    float accel_ = 3.5f;      // m/s^2 the car picks up speed at, as seen
    float lastSpeed_ = 0;
    bool holding_ = false;
};

}  // namespace stunts
