/*
 * Keeps a car's place on its leg as a segment index plus metres into that segment, and derives
 * position, heading and distance left from the pair. Nothing here moves the car's own transform;
 * only its wheels are turned.
 */
#include "game/missions/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace stunts {

SKY_REGISTER(TrafficCar) {
    t.field("speed", &TrafficCar::speed);
    t.field("cruise", &TrafficCar::cruise);
    t.field("yaw", &TrafficCar::yaw);
    t.field("wheelRadius", &TrafficCar::wheelRadius);
    t.field("waiting", &TrafficCar::waiting);
}

glm::vec3 TrafficCar::position() const {
    const auto& p = leg.points;
    if (p.empty()) return transform().position();
    if (segment + 1 >= p.size()) return p.back();
    glm::vec3 a = p[segment], b = p[segment + 1];
    float len = glm::length(b - a);
    return len > 1e-4f ? a + (b - a) * (along / len) : b;
}

glm::vec3 TrafficCar::heading() const {
    const auto& p = leg.points;
    if (p.size() >= 2) {
        // At the end of the leg the last segment still gives the heading.
        size_t s = std::min(segment, p.size() - 2);
        glm::vec3 d = p[s + 1] - p[s];
        d.y = 0;
        if (glm::length(d) > 1e-4f) return glm::normalize(d);
    }
    return glm::normalize(glm::vec3(dir.x, 0, dir.y));
}

float TrafficCar::remaining() const {
    const auto& p = leg.points;
    if (p.size() < 2 || segment + 1 >= p.size()) return 0;
    float r = glm::length(p[segment + 1] - p[segment]) - along;
    for (size_t s = segment + 1; s + 1 < p.size(); ++s) r += glm::length(p[s + 1] - p[s]);
    return r;
}

// With segments of 10 and 5 m and the car 8 m into the first, advance(4) leaves it 2 m into the
// second and returns 0; advance(10) reaches the end and returns 3, which the caller can spend on
// another leg.
float TrafficCar::advance(float distance) {
    const auto& p = leg.points;
    while (distance > 0 && segment + 1 < p.size()) {
        float len = glm::length(p[segment + 1] - p[segment]);
        if (along + distance < len) {
            along += distance;
            return 0;
        }
        distance -= len - along;
        along = 0;
        ++segment;
    }
    return segment + 1 >= p.size() ? distance : 0;
}

void TrafficCar::spinWheels(float distance) {
    if (wheelRadius <= 0) return;
    // Distance over radius is the turn in radians, here made degrees: 0.35 m on a 0.35 m wheel is
    // about 57.3.
    float degrees = distance / wheelRadius * 57.2957795f;
    sky::Transform& self = transform();
    for (size_t i = 0; i < self.childCount(); ++i) {
        sky::Transform* c = self.getChild(i);
        if (c && c->gameObject().name().rfind("Wheel", 0) == 0) c->rotate({degrees, 0, 0});
    }
}

}  // namespace stunts
