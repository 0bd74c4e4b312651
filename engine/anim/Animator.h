#pragma once
// A state machine of clips: named states, each playing one clip (a resource or inline),
// parameters (float, int, bool, trigger) and transitions between states. A transition
// fires when its trigger is set and its conditions hold, after the clip's exit time when
// it has one; a transition with neither trigger nor conditions fires when the clip ends.
// Transitions from "*" leave any state. Transitions are immediate (no blending). Each
// time the animator is enabled it starts over in its default state with the parameters
// at their defaults. It runs in update(), on scaled time or, for menus shown while the
// game is paused, on real time.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace sky {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // a clip resource, or
    AnimationClipData motion;             // an inline clip
    float speed = 1.0f;
    static void reflect(RecordBuilder<AnimatorState>& r);
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;
    static void reflect(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    static void reflect(RecordBuilder<AnimatorCondition>& r);
};

struct AnimatorTransition {
    std::string from;      // a state name, or "*" for any state
    std::string to;
    std::string trigger;   // empty: none
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the clip
    static void reflect(RecordBuilder<AnimatorTransition>& r);
};

class Animator : public Component {
    SKY_TYPE(Animator, Component)
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Enters a state at once. Playing the state it is already in changes nothing; give a
    // normalized time to restart it there.
    void play(const std::string& state);
    void play(const std::string& state, float normalizedTime);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;

    const std::string& currentStateName() const { return current_; }
    bool isInState(const std::string& name) const { return current_ == name; }
    bool hasState(const std::string& name) const { return findState(name) >= 0; }
    float normalizedTime() const { return (float)player_.normalizedTime(); }
    bool stateFinished() const { return player_.finished(); }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    int findState(const std::string& name) const;
    Param* param(const std::string& name, AnimatorParameterType type, const char* op);
    const Param* findParam(const std::string& name) const;
    void rebuild();
    void enter(int state, double normalizedTime);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    bool tryTransition();

    std::vector<std::shared_ptr<const AnimationClipData>> clips_;  // per state
    std::vector<Param> params_;
    std::string current_;
    int currentIndex_ = -1;
    ClipPlayer player_;
    std::set<std::string> warned_;
};

}  // namespace sky
