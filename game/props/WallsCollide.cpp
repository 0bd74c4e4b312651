/*
 * Slides a wall out and back, and can forecast where it will be. One step function holds the rule
 * of the cycle: update runs it on the live timer, direction and position, while localPositionIn
 * runs it on copies at 60 steps a second, so a forecast leaves the wall undisturbed.
 */
#include "game/props/WallsCollide.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(WallsCollide) {
    t.field("minlimit", &WallsCollide::minlimit);
    t.field("maxlimit", &WallsCollide::maxlimit);
    t.field("speed", &WallsCollide::speed);
    t.field("dooropen", &WallsCollide::dooropen);
    t.field("time", &WallsCollide::time);
}

void WallsCollide::start() { dooropen = true; }

void WallsCollide::advance(float dt, float& t, bool& open, glm::vec3& worldPos) const {
    t += dt;
    // The step is taken before the flip below, so a cycle's last move still uses the old
    // direction. With minlimit 1, maxlimit 3 and speed 2, the wall rests for about one second and
    // then travels about 4 units.
    if (t > minlimit) worldPos += transform().forward() * ((open ? 1.0f : -1.0f) * dt * speed);
    if (t > maxlimit) {
        t = 0;
        open = !open;
    }
}

void WallsCollide::update() {
    glm::vec3 p = transform().position();
    advance(sky::Time::deltaTime(), time, dooropen, p);
    transform().setPosition(p);
}

glm::vec3 WallsCollide::localPositionIn(float seconds) const {
    float t = time;
    bool open = dooropen;
    glm::vec3 p = transform().position();
    const float dt = 1.0f / 60.0f;
    for (float s = 0; s < seconds; s += dt) advance(dt, t, open, p);
    const sky::Transform* parent = transform().parent();
    return parent ? parent->inverseTransformPoint(p) : p;
}

}  // namespace stunts
