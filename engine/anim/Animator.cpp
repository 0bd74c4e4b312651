/*
 * Runs a state machine in which each state plays one clip. onEnable() builds the working data,
 * clips_ by state index and params_ by name, and enters the start state. Each update() advances
 * the current clip and then takes at most one transition. Both play() and transitions end in
 * enter(), which sets current_ and currentIndex_ together and starts the player. Parameters of all
 * four types are kept as floats, with 0 for false or unset.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

SKY_ENUM(sky::AnimatorParameterType, "Float", "Int", "Bool", "Trigger")
SKY_ENUM(sky::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEquals")
SKY_ENUM(sky::AnimatorUpdateMode, "Normal", "UnscaledTime")

namespace sky {

void AnimatorState::reflect(RecordBuilder<AnimatorState>& r) {
    r.field("name", &AnimatorState::name);
    r.field("clip", &AnimatorState::clip);
    r.field("motion", &AnimatorState::motion);
    r.field("speed", &AnimatorState::speed);
}

void AnimatorParameter::reflect(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("type", &AnimatorParameter::type);
    r.field("defaultValue", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::reflect(RecordBuilder<AnimatorCondition>& r) {
    r.field("parameter", &AnimatorCondition::parameter);
    r.field("mode", &AnimatorCondition::mode);
    r.field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::reflect(RecordBuilder<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from);
    r.field("to", &AnimatorTransition::to);
    r.field("trigger", &AnimatorTransition::trigger);
    r.field("conditions", &AnimatorTransition::conditions);
    r.field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.field("exitTime", &AnimatorTransition::exitTime);
}

SKY_REGISTER(Animator) {
    t.field("states", &Animator::states);
    t.field("parameters", &Animator::parameters);
    t.field("transitions", &Animator::transitions);
    t.field("defaultState", &Animator::defaultState);
    t.field("speed", &Animator::speed);
    t.field("updateMode", &Animator::updateMode);
    // play is overloaded, so the cast selects the version that takes just a name.
    t.method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play));
    t.method("SetTrigger", &Animator::setTrigger);
    t.method("ResetTrigger", &Animator::resetTrigger);
}

// Returns -1 for an unknown name; when two states share a name, the first one wins.
int Animator::findState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return (int)i;
    return -1;
}

const Animator::Param* Animator::findParam(const std::string& name) const {
    for (const auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Lookup for the setters. The type is not compared, so setFloat() also works on an Int parameter.
// An unknown name is logged once per component, whichever setter used it, because warned_
// remembers it. The pointer leads into params_ and must not be kept across rebuild().
Animator::Param* Animator::param(const std::string& name, AnimatorParameterType, const char* op) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    if (warned_.insert(name).second) Log::warning(describe() + ": " + op + " of an unknown parameter \"" + name + "\"");
    return nullptr;
}

// Makes clips_ and params_ afresh from the public fields, which puts parameter values back to
// their defaults. clips_ gets one entry per state in the same order, since enter() uses the
// state's index for both.
void Animator::rebuild() {
    clips_.clear();
    for (const auto& s : states) {
        if (s.clip) {
            clips_.emplace_back(s.clip, &s.clip->data);
            continue;
        }
        auto c = std::make_shared<AnimationClipData>(s.motion);
        if (c->name.empty()) c->name = s.name;
        if (std::string p = c->problem(); !p.empty()) Log::error(describe() + ", state \"" + s.name + "\": " + p);
        clips_.push_back(std::move(c));
    }
    params_.clear();
    for (const auto& p : parameters) params_.push_back({p.name, p.type, p.defaultValue});
    // Adds parameters that transitions use but nobody declared, starting at 0. Declared ones are
    // already in the list, so their type and default win. An IfNot on "Open" adds a Bool, a
    // Greater on "Speed" a Float.
    auto infer = [&](const std::string& name, AnimatorParameterType type) {
        if (!name.empty() && !findParam(name)) params_.push_back({name, type, 0.0f});
    };
    for (const auto& t : transitions) {
        infer(t.trigger, AnimatorParameterType::Trigger);
        for (const auto& c : t.conditions)
            infer(c.parameter, c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot
                                   ? AnimatorParameterType::Bool
                                   : AnimatorParameterType::Float);
    }
}

// rebuild() comes first because enter() needs clips_. Without states currentIndex_ stays -1, which
// makes update() do nothing.
void Animator::onEnable() {
    rebuild();
    current_.clear();
    currentIndex_ = -1;
    if (states.empty()) return;
    int start = defaultState.empty() ? 0 : findState(defaultState);
    if (start < 0) {
        Log::warning(describe() + ": no default state \"" + defaultState + "\"; starting in \"" + states[0].name + "\"");
        start = 0;
    }
    enter(start, 0.0f);
}

// current_ is left as it was, so currentStateName() still names the last state until the next
// enable.
void Animator::onDisable() { player_.stop(); }

// Expects a valid state index. A rebuild here also resets the parameters to their defaults.
void Animator::enter(int index, double normalizedTime) {
    if (clips_.size() != states.size()) rebuild();  // states set by code after it was enabled
    currentIndex_ = index;
    current_ = states[index].name;
    const auto& clip = clips_[index];
    // The player counts in seconds: a normalized time of 0.5 in a clip of 2 seconds starts it at
    // 1.
    player_.start(gameObject(), clip, normalizedTime * clip->duration());
}

// The player stays active after a Once clip has ended, so naming a finished state does not replay
// it; the overload with a time does.
void Animator::play(const std::string& state) {
    if (current_ == state && player_.active()) return;
    play(state, 0.0f);
}

void Animator::play(const std::string& state, float normalizedTime) {
    int i = findState(state);
    if (i < 0) {
        Log::warning(describe() + ": no state named \"" + state + "\"");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::debug(describe() + ": not active; \"" + state + "\" not played");
        return;
    }
    enter(i, std::max(0.0f, normalizedTime));
}

// A trigger stays set over later frames until a transition consumes it or resetTrigger() clears
// it.
void Animator::setTrigger(const std::string& name) {
    if (Param* p = param(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::resetTrigger(const std::string& name) {
    if (Param* p = param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}
void Animator::setBool(const std::string& name, bool v) {
    if (Param* p = param(name, AnimatorParameterType::Bool, "SetBool")) p->value = v ? 1.0f : 0.0f;
}
// The getters answer false or 0 for an unknown name and log nothing, unlike the setters.
bool Animator::getBool(const std::string& name) const {
    const Param* p = findParam(name);
    return p && p->value != 0.0f;
}
// Whole numbers survive the trip through float exactly up to 16777216 either way; beyond that they
// may be rounded.
void Animator::setInteger(const std::string& name, int v) {
    if (Param* p = param(name, AnimatorParameterType::Int, "SetInteger")) p->value = (float)v;
}
int Animator::getInteger(const std::string& name) const {
    const Param* p = findParam(name);
    return p ? (int)std::lround(p->value) : 0;
}
void Animator::setFloat(const std::string& name, float v) {
    if (Param* p = param(name, AnimatorParameterType::Float, "SetFloat")) p->value = v;
}
float Animator::getFloat(const std::string& name) const {
    const Param* p = findParam(name);
    return p ? p->value : 0.0f;
}

// The trigger and all the conditions must hold together. An unknown parameter reads as 0, so Less
// with threshold 1 holds for it. With neither trigger nor conditions the result is true, and
// tryTransition() decides by time alone.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (!t.trigger.empty()) {
        const Param* p = findParam(t.trigger);
        if (!p || p->value == 0.0f) return false;
    }
    for (const auto& c : t.conditions) {
        const Param* p = findParam(c.parameter);
        float v = p ? p->value : 0.0f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // Equality allows a tiny difference for values that were computed; whole numbers
            // differ by at least 1, so it cannot confuse them.
            case AnimatorConditionMode::Equals: ok = std::fabs(v - c.threshold) < 1e-6f; break;
            case AnimatorConditionMode::NotEquals: ok = std::fabs(v - c.threshold) >= 1e-6f; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets the trigger and any condition parameter of type Trigger. Bools and numbers keep their
// value, so a Bool can let the same transition through again.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    auto consume = [&](const std::string& name) {
        for (auto& p : params_)
            if (p.name == name && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
    };
    consume(t.trigger);
    for (const auto& c : t.conditions) consume(c.parameter);
}

// The order of the list is the priority: the first transition that fits is taken and the rest wait
// for the next update. Transitions to an unknown state are passed over without a log line.
bool Animator::tryTransition() {
    for (const auto& t : transitions) {
        if (t.from != "*" && t.from != current_) continue;
        int to = findState(t.to);
        if (to < 0) continue;
        const bool automatic = t.trigger.empty() && t.conditions.empty();
        // From any state: never back into the state it is in, unless a trigger asks.
        if (t.from == "*" && to == currentIndex_ && t.trigger.empty()) continue;
        // An exitTime of 0.75 in a clip of 2 seconds opens the transition at 1.5. Normalized time
        // keeps growing over loops, so 2.5 waits for two and a half passes. A clip of zero
        // duration reports 1, so an automatic transition can leave it on the next update.
        if (t.hasExitTime || automatic) {
            double exit = t.hasExitTime ? t.exitTime : 1.0;
            if (player_.normalizedTime() < exit) continue;
            if (automatic && !player_.finished() && !t.hasExitTime) continue;  // looping clips never end
        }
        if (!conditionsHold(t)) continue;
        // One SetTrigger therefore carries the machine through one transition, even if the next
        // state also listens for it.
        consumeTriggers(t);
        enter(to, 0.0);
        return true;
    }
    return false;
}

// The range check covers states removed by code since the last enter(). The two speeds multiply,
// and a negative product counts as 0 in advance(), which holds the clip still while transitions
// are still tested.
void Animator::update() {
    if (currentIndex_ < 0 || currentIndex_ >= (int)states.size()) return;
    const float base = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    player_.advance((double)base * speed * states[currentIndex_].speed, *this);
    // An event or key may have disabled the animator during advance(); it must not enter a new
    // state then.
    if (!isActiveAndEnabled()) return;
    tryTransition();
}

}  // namespace sky
