/*
 * Computes the engine's revs and torque and burns the boost tank in the fixed step, then colours
 * the boost particles in the frame update. simulate and simulateBoost are independent of each
 * other; update only reads the boosting_ flag that simulateBoost left. The colours come from a
 * component looked up in the scene, and are written to the particles only when something changed.
 */
#include "engine/vehicle/Motor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/BoostParticleColors.h"

namespace sky {

SKY_REGISTER(Motor) {
    t.field("maxTorque", &Motor::maxTorque);
    t.field("idleRpm", &Motor::idleRpm);
    t.field("maxRpm", &Motor::maxRpm);
    t.field("torqueCurve", &Motor::torqueCurve);
    t.field("revResponse", &Motor::revResponse);
    t.field("boost", &Motor::boost);
    t.field("maxBoost", &Motor::maxBoost);
    t.field("boostBurnRate", &Motor::boostBurnRate);
    t.field("boostAcceleration", &Motor::boostAcceleration);
    t.field("canBoost", &Motor::canBoost);
    t.field("boostParticles", &Motor::boostParticles);
}

SKY_REGISTER(BoostParticleColors) {}

namespace {
constexpr int kColorSearchInterval = 60;  // frames between looks for a colour source that is missing
}

float Motor::torqueAt(float rpm) const {
    if (torqueCurve.empty() || maxRpm <= 0) return maxTorque;
    float x = rpm / maxRpm;
    if (x <= torqueCurve.front().x) return maxTorque * torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const glm::vec2& a = torqueCurve[i - 1];
        const glm::vec2& b = torqueCurve[i];
        if (x <= b.x) {
            float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
            return maxTorque * (a.y + (b.y - a.y) * t);
        }
    }
    return maxTorque * torqueCurve.back().y;
}

float Motor::simulate(float dt, float throttle, float drivenRpm, bool engaged, float health) {
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    // Engaged, the wheels set the revs (the clutch slips below idle); free, the throttle does.
    float target = engaged ? std::max(idleRpm, drivenRpm) : idleRpm + throttle * (maxRpm - idleRpm) * 0.9f;
    // Engaged, the revs follow four times as fast. The cap at 1 keeps a long step from
    // overshooting the target.
    float follow = std::min(1.0f, (engaged ? 4.0f : 1.0f) * revResponse * dt);
    rpm_ += (target - rpm_) * follow;
    rpm_ = std::clamp(rpm_, idleRpm, maxRpm);
    // Tested on drivenRpm because rpm_ lags behind it and is clamped to maxRpm, so it cannot show
    // how far the wheels overrun the engine.
    bool limiter = engaged && drivenRpm >= maxRpm;
    torque_ = limiter ? 0.0f : torqueAt(rpm_) * throttle * std::clamp(health, 0.0f, 1.0f);
    targetPitch_ = maxRpm > idleRpm ? std::clamp((rpm_ - idleRpm) / (maxRpm - idleRpm), 0.0f, 1.0f) : 0.0f;
    return torque_;
}

bool Motor::simulateBoost(float dt, bool button) {
    // Clamped before use since boost is a public field that others may overfill; the inner max
    // keeps the bounds in order if maxBoost is negative.
    boost = std::clamp(boost, 0.0f, std::max(0.0f, maxBoost));
    boosting_ = button && canBoost && boost > 0;
    // Any remainder buys one whole step of boosting. A full default tank lasts 4 seconds.
    if (boosting_) boost = std::max(0.0f, boost - boostBurnRate * dt);
    return boosting_;
}

void Motor::update() {
    // The countdown starts at 0, so the first update searches at once. It runs only while the
    // source is missing, which spares a scene search in each frame.
    if (!colors_ && --colorSearchCountdown_ <= 0) {
        colors_ = GameObject::findObjectOfType<BoostParticleColors>();
        colorSearchCountdown_ = kColorSearchInterval;
    }
    if (BoostParticleColors* c = colors_.get()) {
        Color wanted = boosting_ ? c->boostParticleColor() : c->normalParticleColor();
        if (!particlesColored_ || wanted != particleColor_ || coloredForBoost_ != boosting_) {
            // Stored first, because applyParticleColor reads particleColor_.
            particleColor_ = wanted;
            coloredForBoost_ = boosting_;
            applyParticleColor();
            particlesColored_ = true;
        }
    }
}

// The particle systems belong to the render layer; their start colour is a reflected
// colour field named "startColor", set here by name so this layer needs none of their code.
void Motor::applyParticleColor() {
    json value = json::array({particleColor_.r, particleColor_.g, particleColor_.b, particleColor_.a});
    for (const Ref<GameObject>& ref : boostParticles) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (auto& comp : g->components()) {
            const FieldInfo* f = comp->type().findField("startColor");
            // The name alone is not enough: a field of another kind would not accept the
            // four-number array.
            if (!f || f->kind != "color" || comp->destroyed()) continue;
            LoadContext ctx;
            ctx.file = "boost particles of " + gameObject().path();
            // Caught per component, so one that rejects the colour is logged and the others still
            // get theirs.
            try {
                f->load(*comp, value, ctx);
            } catch (const std::exception& e) {
                Log::error(std::string("cannot colour boost particles: ") + e.what());
            }
        }
    }
}

}  // namespace sky
