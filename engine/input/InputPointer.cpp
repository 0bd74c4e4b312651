// The pointer, fingers, gamepad and tilt: what they read this frame, and how tests, scenarios
// and the SDL layer feed them.
#include <algorithm>
#include <cmath>

#include "engine/input/InputState.h"

namespace sky {

using namespace inputstate;

// ---- pointer ----
bool Input::getMouseButton(int button) {
    // When there is a primary touch, its phase alone decides button 0; in the frame it shows as
    // Ended it already reads as released.
    if (button == 0)
        if (const Touch* t = primaryTouch()) return t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
    return frameHeld(KeyNames::mouseButton(button));
}
bool Input::getMouseButtonDown(int button) {
    // Unlike in getMouseButton, a touch in another phase falls through, so a press of the mouse
    // itself in this frame still counts.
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
    // Keeps the vector at length 1: a tilt of 0.6 gives z = -0.8, and full tilt gives z = 0.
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
    // The left button goes through setPointer at the current position so that the UI gets its Down
    // or Up sample; setKeyIndex alone would change only the key.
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
    // The Move is recorded before the Down or Up, so the UI sees the pointer arrive before it is
    // pressed there. A call that changes neither position nor button adds no sample.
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

// Steps add up until beginFrame latches and zeroes them, so several wheel events in one frame all
// count.
void Input::addScroll(float steps) { state().scroll += steps; }

void Input::setTouch(int fingerId, bool down, float x, float y) {
    State& s = state();
    glm::vec2 p(x, y);
    // An ended finger stays in the list until beginFrame has shown it, so it is skipped here: the
    // same id going down again in the meantime starts a new entry.
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.id == fingerId && !f.ended; });
    if (it == s.fingers.end()) {
        if (!down) return;
        Finger f;
        f.id = fingerId;
        // latched starts at the touch point, so the first deltaPosition holds only movement made
        // since the finger landed.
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
        // Only marked here; beginFrame removes the finger after showing it as Ended.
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
    // Axes from index 4 up are one-sided: -0.5 becomes 0 there, while the earlier ones run from -1
    // to 1.
    float lo = a >= 4 ? 0.0f : -1.0f;
    state().pad[a] = std::clamp(value, lo, 1.0f);
    return true;
}

void Input::setGamepadConnected(bool connected) {
    State& s = state();
    s.padConnected = connected;
    if (!connected) {
        std::fill(std::begin(s.pad), std::end(s.pad), 0.0f);
        // A pad that is gone sends no more button releases, so its buttons are let go here, picked
        // out by the name prefix.
        for (int k = 0; k < KeyNames::count(); ++k)
            if (KeyNames::name(k).rfind("gamepad ", 0) == 0) setKeyIndex(k, false);
    }
}

void Input::releaseAll() {
    State& s = state();
    // The left button is left to setPointer below so that its release also makes an Up sample.
    // setKeyIndex ignores keys that are not held, so only real releases raise the released flag.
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
// Grows as input is fed and is emptied by beginFrame; feeding while looping over it can invalidate
// the iterators.
const std::vector<PointerSample>& Input::pendingPointerEvents() { return state().pending; }
uint64_t Input::lastPointerSequence() { return lastSequence(); }

}  // namespace sky
