#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/KeyNames.h"

namespace sky {
namespace {

struct KeyState {
    bool held = false;      // now
    bool pressed = false;   // went down since the last latch
    bool released = false;  // went up since the last latch
    bool frameHeld = false, frameDown = false, frameUp = false;  // latched
};

struct Finger {
    int id = 0;
    glm::vec2 position{0}, latched{0};
    bool began = true;
    bool ended = false;
    bool gone = false;  // its Ended frame has been shown
};

struct State {
    std::vector<KeyState> keys = std::vector<KeyState>(KeyNames::count());

    glm::vec2 mouse{0}, mouseLatched{0}, frameDelta{0};
    float scroll = 0, frameScroll = 0;

    std::vector<Finger> fingers;
    std::vector<Touch> frameTouches;

    std::vector<PointerSample> pending, frameEvents;

    bool padConnected = false;
    float pad[KeyNames::kGamepadAxes] = {};

    std::optional<glm::vec3> forced, sensor;

    std::vector<AxisBinding> bindings;
    std::vector<float> values;  // per binding: key axes' smoothed value, others' reading
    std::unordered_map<std::string, std::vector<int>> byName;

    std::set<std::string> warned;
};

State& state() {
    static State s;
    return s;
}
uint64_t gSequence = 0;  // never reset: the UI compares against it across loops

void warnOnce(const std::string& what) {
    if (state().warned.insert(what).second) Log::error("Input: " + what);
}

int keyIndex(std::string_view name) {
    int k = KeyNames::find(name);
    if (k < 0) warnOnce("unknown key name \"" + std::string(name) + "\"");
    return k;
}

void setKeyIndex(int k, bool down) {
    KeyState& ks = state().keys[k];
    if (ks.held == down) return;
    ks.held = down;
    (down ? ks.pressed : ks.released) = true;
}

void addSample(int id, PointerSample::Kind kind, const glm::vec2& p) {
    state().pending.push_back({id, kind, p, ++gSequence});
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

bool frameHeld(int k) { return k >= 0 && state().keys[k].frameHeld; }
bool frameDown(int k) { return k >= 0 && state().keys[k].frameDown; }
bool frameUp(int k) { return k >= 0 && state().keys[k].frameUp; }

float moveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

float keyTarget(const AxisBinding& b) {
    float t = 0;
    if (frameHeld(b.positive) || frameHeld(b.altPositive)) t += 1;
    if (frameHeld(b.negative) || frameHeld(b.altNegative)) t -= 1;
    return t;
}

float reading(int i) {
    const AxisBinding& b = state().bindings[i];
    float v = state().values[i];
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
                    if (b.snap && v * target < 0) v = 0;
                    v = moveTowards(v, target, b.sensitivity * dt);
                } else {
                    v = moveTowards(v, 0, b.gravity * dt);
                }
                break;
            }
            case AxisBinding::Type::Mouse:
                v = (b.axis == 0 ? s.frameDelta.x : b.axis == 1 ? -s.frameDelta.y : s.frameScroll) * b.sensitivity;
                break;
            case AxisBinding::Type::Gamepad: {
                float raw = s.padConnected ? s.pad[b.axis] : 0.0f;
                float mag = std::fabs(raw);
                v = mag < b.dead ? 0.0f : std::copysign((mag - b.dead) / (1.0f - b.dead), raw) * b.sensitivity;
                break;
            }
        }
    }
}

const Touch* primaryTouch() { return state().frameTouches.empty() ? nullptr : &state().frameTouches.front(); }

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

// ---- pointer ----
bool Input::getMouseButton(int button) {
    if (button == 0)
        if (const Touch* t = primaryTouch()) return t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    return frameHeld(KeyNames::mouseButton(button));
}
bool Input::getMouseButtonDown(int button) {
    if (button == 0)
        if (const Touch* t = primaryTouch(); t && t->phase == TouchPhase::Began) return true;
    return frameDown(KeyNames::mouseButton(button));
}
bool Input::getMouseButtonUp(int button) {
    if (button == 0)
        if (const Touch* t = primaryTouch(); t && t->phase == TouchPhase::Ended) return true;
    return frameUp(KeyNames::mouseButton(button));
}
glm::vec2 Input::mousePosition() {
    if (const Touch* t = primaryTouch()) return t->position;
    return state().mouseLatched;
}
glm::vec2 Input::mouseDelta() { return state().frameDelta; }
float Input::mouseScrollDelta() { return state().frameScroll; }

int Input::touchCount() { return (int)state().frameTouches.size(); }
Touch Input::getTouch(int i) {
    auto& t = state().frameTouches;
    return i >= 0 && i < (int)t.size() ? t[i] : Touch{};
}

// ---- gamepad ----
bool Input::gamepadConnected() { return state().padConnected; }
float Input::gamepadAxis(std::string_view name) {
    int a = KeyNames::findGamepadAxis(name);
    if (a < 0) {
        warnOnce("unknown gamepad axis \"" + std::string(name) + "\"");
        return 0;
    }
    return state().padConnected ? state().pad[a] : 0.0f;
}

// ---- acceleration ----
glm::vec3 Input::acceleration() {
    State& s = state();
    if (s.forced) return *s.forced;
    if (s.sensor) return *s.sensor;
    // Emulated: a phone lying flat, rolled sideways by the tilt axis.
    float x = hasAxis("Tilt X") ? std::clamp(getAxis("Tilt X"), -1.0f, 1.0f) : 0.0f;
    return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}
bool Input::accelerometerFromDevice() { return state().sensor.has_value(); }

bool Input::backKeyDown() {
    return frameDown(KeyNames::find("escape")) || frameDown(KeyNames::find("back")) ||
           frameDown(KeyNames::find("gamepad back"));
}

// ---- feeding ----
bool Input::setKey(std::string_view name, bool down) {
    int k = KeyNames::find(name);
    if (k < 0) return false;
    if (k == KeyNames::mouseButton(0)) {
        setPointer(down, state().mouse.x, state().mouse.y);
        return true;
    }
    setKeyIndex(k, down);
    return true;
}

void Input::setPointer(bool down, float x, float y) {
    State& s = state();
    glm::vec2 p(x, y);
    int k = KeyNames::mouseButton(0);
    bool was = s.keys[k].held;
    if (p != s.mouse) {
        s.mouse = p;
        addSample(-1, PointerSample::Kind::Move, p);
    }
    if (down != was) {
        setKeyIndex(k, down);
        addSample(-1, down ? PointerSample::Kind::Down : PointerSample::Kind::Up, p);
    }
}

void Input::setPointerPosition(float x, float y) {
    State& s = state();
    glm::vec2 p(x, y);
    if (p == s.mouse) return;
    s.mouse = p;
    addSample(-1, PointerSample::Kind::Move, p);
}

void Input::setMouseButton(int button, bool down) {
    if (button == 0) return setPointer(down, state().mouse.x, state().mouse.y);
    if (int k = KeyNames::mouseButton(button); k >= 0) setKeyIndex(k, down);
}

void Input::addScroll(float steps) { state().scroll += steps; }

void Input::setTouch(int fingerId, bool down, float x, float y) {
    State& s = state();
    glm::vec2 p(x, y);
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.id == fingerId && !f.ended; });
    if (it == s.fingers.end()) {
        if (!down) return;
        Finger f;
        f.id = fingerId;
        f.position = f.latched = p;
        s.fingers.push_back(f);
        addSample(fingerId, PointerSample::Kind::Down, p);
        return;
    }
    if (p != it->position) {
        it->position = p;
        addSample(fingerId, PointerSample::Kind::Move, p);
    }
    if (!down) {
        it->ended = true;
        addSample(fingerId, PointerSample::Kind::Up, p);
    }
}

void Input::setAcceleration(const glm::vec3& g) { state().forced = g; }
void Input::clearAcceleration() { state().forced.reset(); }
void Input::setSensorAcceleration(const glm::vec3& g) { state().sensor = g; }

bool Input::setGamepadAxis(std::string_view name, float value) {
    int a = KeyNames::findGamepadAxis(name);
    if (a < 0) return false;
    float lo = a >= 4 ? 0.0f : -1.0f;
    state().pad[a] = std::clamp(value, lo, 1.0f);
    return true;
}

void Input::setGamepadConnected(bool connected) {
    State& s = state();
    s.padConnected = connected;
    if (!connected) {
        std::fill(std::begin(s.pad), std::end(s.pad), 0.0f);
        for (int k = 0; k < KeyNames::count(); ++k)
            if (KeyNames::name(k).rfind("gamepad ", 0) == 0) setKeyIndex(k, false);
    }
}

void Input::releaseAll() {
    State& s = state();
    for (int k = 0; k < KeyNames::count(); ++k)
        if (k != KeyNames::mouseButton(0)) setKeyIndex(k, false);
    setPointer(false, s.mouse.x, s.mouse.y);
    for (auto& f : s.fingers)
        if (!f.ended) {
            f.ended = true;
            addSample(f.id, PointerSample::Kind::Up, f.position);
        }
}

const std::vector<PointerSample>& Input::pointerEvents() { return state().frameEvents; }
const std::vector<PointerSample>& Input::pendingPointerEvents() { return state().pending; }
uint64_t Input::lastPointerSequence() { return gSequence; }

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
    s.mouseLatched = s.mouse;
    s.frameScroll = s.scroll;
    s.scroll = 0;

    s.frameEvents = std::move(s.pending);
    s.pending.clear();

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
    for (int i = 0; i < (int)s.bindings.size(); ++i) s.byName[s.bindings[i].name].push_back(i);
}

void Input::loadSettings(const std::filesystem::path& file) { setSettings(InputSettings::load(file)); }

}  // namespace sky
