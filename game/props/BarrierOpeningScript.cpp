#include "game/props/BarrierOpeningScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace stunts {

SKY_REGISTER(BarrierOpeningScript) {
    t.field("barrierPivot", &BarrierOpeningScript::barrierPivot);
    t.field("xAxis", &BarrierOpeningScript::xAxis);
    t.field("yAxis", &BarrierOpeningScript::yAxis);
    t.field("zAxis", &BarrierOpeningScript::zAxis);
    t.field("rotationSpeed", &BarrierOpeningScript::rotationSpeed);
    t.field("maxAngel", &BarrierOpeningScript::maxAngel);
    t.field("minAngel", &BarrierOpeningScript::minAngel);
    t.field("isReverse", &BarrierOpeningScript::isReverse);
    t.field("direction", &BarrierOpeningScript::direction);
}

namespace {
// The car is tagged "Car" on its root; "Player" is what barriers were first made for.
bool isPlayer(sky::Collider& other) {
    sky::GameObject* root = other.gameObject().root();
    return root && (root->compareTag("Player") || root->compareTag("Car"));
}
}  // namespace

sky::Transform* BarrierOpeningScript::movingPart() const { return barrierPivot.get(); }

void BarrierOpeningScript::onTriggerEnter(sky::Collider& other) {
    if (isPlayer(other)) direction = 1;
}

void BarrierOpeningScript::onTriggerExit(sky::Collider& other) {
    if (isPlayer(other)) direction = -1;
}

float BarrierOpeningScript::stepped(float a, int dir, float step) const {
    // The engine reports 0 to 360; read it on the turn that holds the limits, so closing
    // one step past 0 stops at -5 instead of carrying on round from 355.
    float mid = (minAngel + maxAngel) * 0.5f;
    a = mid + std::remainder(a - mid, 360.0f);
    if (!isReverse) {
        if (dir == 1 && a < maxAngel) return a + step;
        if (dir == -1 && a > minAngel) return a - step;
    } else {
        if (dir == 1 && a > maxAngel) return a - step;
        if (dir == -1 && a < minAngel) return a + step;
    }
    return a;
}

glm::vec3 BarrierOpeningScript::anglesNow() const {
    // Euler angles read back from a rotation can come out as another triple for the same
    // pose; keep what was written unless something else turned the pivot since.
    const sky::Transform* p = barrierPivot.get();
    if (haveAngles_ && p->localRotation() == written_) return angles_;
    glm::vec3 e = p->localEulerAngles();
    for (int i = 0; i < 3; ++i) e[i] = std::fmod(e[i] + 360.0f, 360.0f);
    return e;
}

void BarrierOpeningScript::fixedUpdate() {
    sky::Transform* p = barrierPivot.get();
    if (!p || direction == 0) return;
    const float step = sky::Time::fixedDeltaTime() * rotationSpeed;
    glm::vec3 e = anglesNow();
    const bool axes[3] = {xAxis, yAxis, zAxis};
    for (int i = 0; i < 3; ++i)
        if (axes[i]) e[i] = stepped(e[i], direction, step);
    angles_ = e;
    p->setLocalEulerAngles(e);
    written_ = p->localRotation();
    haveAngles_ = true;
}

glm::quat BarrierOpeningScript::localRotationIn(float seconds) const {
    const sky::Transform* p = barrierPivot.get();
    if (!p) return glm::quat(1, 0, 0, 0);
    glm::vec3 e = anglesNow();
    const float step = sky::Time::fixedDeltaTime() * rotationSpeed;
    const float steps = std::ceil(seconds / sky::Time::fixedDeltaTime());
    const bool axes[3] = {xAxis, yAxis, zAxis};
    for (int i = 0; i < 3; ++i) {
        if (!axes[i] || step <= 0) continue;
        // As many steps as it takes to pass the open angle, at most as many as there is time for.
        float a = stepped(e[i], 0, 0);
        float left = isReverse ? a - maxAngel : maxAngel - a;
        if (left <= 0) continue;
        float n = std::min(steps, std::ceil(left / step));
        e[i] = a + (isReverse ? -n : n) * step;
    }
    return sky::quatFromEuler(e);
}

}  // namespace stunts
