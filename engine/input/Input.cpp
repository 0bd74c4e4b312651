/*
 * Keeps what feeders write apart from what queries read, so a key gives the same answer all
 * through a frame. Feeders change held, pressed and released flags, positions and pending samples
 * in one shared State; beginFrame copies these into the frame fields, clears the edge flags and
 * then moves the axes on. Queries look a name up and read the result. Bindings and their values
 * are matched by index and are filled together by setSettings.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace sky {
namespace inputstate {
State& state() {
    static State s;
    return s;
}

namespace {
uint64_t gSequence = 0;  // never reset: the UI compares against it across loops
}  // namespace

uint64_t lastSequence() { return gSequence; }

void warnOnce(const std::string& what) {
    // insert tells whether the text is new, so a query made every frame logs once. The set lives
    // in State, so reset lets the message appear again.
    if (state().warned.insert(what).second) Log::error("Input: " + what);
}

void setKeyIndex(int k, bool down) {
    KeyState& ks = state().keys[k];
    // A repeated down or up is ignored, so it raises no second edge. A down and an up between two
    // frames leave held false with both edge flags set, and beginFrame then shows both.
    if (ks.held == down) return;
    ks.held = down;
    (down ? ks.pressed : ks.released) = true;
}

void addSample(int id, PointerSample::Kind kind, const glm::vec2& p) { state().pending.push_back({id, kind, p, ++gSequence}); }
}  // namespace inputstate

using namespace inputstate;

namespace {
int keyIndex(std::string_view name) {
    int k = KeyNames::find(name);
    if (k < 0) warnOnce("unknown key name \"" + std::string(name) + "\"");
    return k;
}

const std::vector<int>* bindingsNamed(std::string_view name) {
    auto& m = state().byName;
    auto it = m.find(std::string(name));
    if (it == m.end()) {
        warnOnce("no button or axis named \"" + std::string(name) + "\" in the input settings");
        return nullptr;
    }
    return &it->second;
}

float moveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

float keyTarget(const AxisBinding& b) {
    float t = 0;
    // Opposite keys held together cancel to 0, which updateAxes treats like no key; two keys on
    // the same side count once.
    if (frameHeld(b.positive) || frameHeld(b.altPositive)) t += 1;
    if (frameHeld(b.negative) || frameHeld(b.altNegative)) t -= 1;
    return t;
}

float reading(int i) {
    const AxisBinding& b = state().bindings[i];
    float v = state().values[i];
    // Gamepad values already had their dead zone taken out in updateAxes. For keys only the answer
    // is cut to 0, while the stored value keeps moving.
    if (b.type == AxisBinding::Type::Key && std::fabs(v) < b.dead) v = 0;
    return b.invert ? -v : v;
}

void updateAxes(float dt) {
    State& s = state();
    for (size_t i = 0; i < s.bindings.size(); ++i) {
        const AxisBinding& b = s.bindings[i];
        float& v = s.values[i];
        switch (b.type) {
            case AxisBinding::Type::Key: {
                float target = keyTarget(b);
                if (target != 0) {
                    // With snap, a reversal starts from the centre: at -0.5 with target 1 the
                    // value becomes 0 first, then rises. Sensitivity 3 and a 0.02 s frame make
                    // that step 0.06.
                    if (b.snap && v * target < 0) v = 0;
                    v = moveTowards(v, target, b.sensitivity * dt);
                } else {
                    v = moveTowards(v, 0, b.gravity * dt);
                }
                break;
            }
            case AxisBinding::Type::Mouse:
                // Movement is already an amount per frame, so dt plays no part. Pixel y grows
                // downwards, hence the minus that makes upward movement positive.
                v = (b.axis == 0 ? s.frameDelta.x : b.axis == 1 ? -s.frameDelta.y : s.frameScroll) * b.sensitivity;
                break;
            case AxisBinding::Type::Gamepad: {
                float raw = s.padConnected ? s.pad[b.axis] : 0.0f;
                float mag = std::fabs(raw);
                // What lies beyond the dead zone is stretched to start at 0: with dead 0.19, a raw
                // 0.595 gives 0.405 / 0.81 = 0.5 before sensitivity. dead has to stay below 1 for
                // the division.
                v = mag < b.dead ? 0.0f : std::copysign((mag - b.dead) / (1.0f - b.dead), raw) * b.sensitivity;
                break;
            }
        }
    }
}

}  // namespace

// ---- keys ----
bool Input::isKeyName(std::string_view name) { return KeyNames::find(name) >= 0; }
bool Input::getKey(std::string_view name) { return frameHeld(keyIndex(name)); }
bool Input::getKeyDown(std::string_view name) { return frameDown(keyIndex(name)); }
bool Input::getKeyUp(std::string_view name) { return frameUp(keyIndex(name)); }
bool Input::anyKey() {
    for (auto& k : state().keys)
        if (k.frameHeld) return true;
    return !state().frameTouches.empty();
}
bool Input::anyKeyDown() {
    for (auto& k : state().keys)
        if (k.frameDown) return true;
    return false;
}

// ---- buttons and axes ----
bool Input::hasAxis(std::string_view name) { return state().byName.count(std::string(name)) > 0; }

bool Input::getButton(std::string_view name) {
    auto* list = bindingsNamed(name);
    if (!list) return false;
    for (int i : *list) {
        const AxisBinding& b = state().bindings[i];
        if (frameHeld(b.positive) || frameHeld(b.altPositive)) return true;
    }
    return false;
}

bool Input::getButtonDown(std::string_view name) {
    auto* list = bindingsNamed(name);
    if (!list) return false;
    for (int i : *list) {
        const AxisBinding& b = state().bindings[i];
        if (frameDown(b.positive) || frameDown(b.altPositive)) return true;
    }
    return false;
}

bool Input::getButtonUp(std::string_view name) {
    auto* list = bindingsNamed(name);
    if (!list) return false;
    for (int i : *list) {
        const AxisBinding& b = state().bindings[i];
        if (frameUp(b.positive) || frameUp(b.altPositive)) return true;
    }
    return false;
}

float Input::getAxis(std::string_view name) {
    auto* list = bindingsNamed(name);
    if (!list) return 0;
    float best = 0;
    for (int i : *list) {
        float v = reading(i);
        // The strongest binding wins, not the sum: 0.4 from keys and -0.7 from a stick give -0.7.
        // On a tie the earlier entry stays.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

float Input::getAxisRaw(std::string_view name) {
    auto* list = bindingsNamed(name);
    if (!list) return 0;
    float best = 0;
    for (int i : *list) {
        const AxisBinding& b = state().bindings[i];
        float v = b.type == AxisBinding::Type::Key ? (b.invert ? -keyTarget(b) : keyTarget(b)) : reading(i);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

void Input::resetInputAxes() { std::fill(state().values.begin(), state().values.end(), 0.0f); }

// ---- the loop ----
void Input::beginFrame() {
    State& s = state();
    for (auto& k : s.keys) {
        k.frameDown = k.pressed;
        k.frameUp = k.released;
        k.frameHeld = k.held;
        k.pressed = k.released = false;
    }

    s.frameTouches.clear();
    for (auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.latched;
        if (f.began) t.phase = TouchPhase::Began;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else t.phase = t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved : TouchPhase::Stationary;
        f.latched = f.position;
        f.began = false;
        f.gone = t.phase == TouchPhase::Ended;
        s.frameTouches.push_back(t);
    }
    // A finger shown as Ended is gone; one that lifted within its first frame shows Ended next.
    std::erase_if(s.fingers, [](const Finger& f) { return f.gone; });

    if (const Touch* t = primaryTouch()) s.frameDelta = t->deltaPosition;
    else s.frameDelta = s.mouse - s.mouseLatched;
    // Updated even while a finger leads, so mouse movement made during a touch does not come out
    // as a jump afterwards.
    s.mouseLatched = s.mouse;
    s.frameScroll = s.scroll;
    s.scroll = 0;

    s.frameEvents = std::move(s.pending);
    s.pending.clear();

    // Has to come last, since the axes read the frameHeld, frameDelta and frameScroll set above.
    updateAxes(Time::unscaledDeltaTime());
}

void Input::reset() {
    State& s = state();
    s = State{};
    setSettings(InputSettings::defaults());
}

void Input::setSettings(std::vector<AxisBinding> bindings) {
    State& s = state();
    s.bindings = std::move(bindings);
    s.values.assign(s.bindings.size(), 0.0f);
    s.byName.clear();
    // Entries that share a name are listed together in file order: with the defaults, "Horizontal"
    // becomes {0, 1}, its keys and its stick.
    for (int i = 0; i < (int)s.bindings.size(); ++i) s.byName[s.bindings[i].name].push_back(i);
}

// load finishes before setSettings is entered, so a file that makes it throw leaves the current
// bindings in place.
void Input::loadSettings(const std::filesystem::path& file) { setSettings(InputSettings::load(file)); }

}  // namespace sky
