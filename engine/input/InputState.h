#pragma once
// Input's state between frames, shared by its source files (not for other layers).
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

namespace sky::inputstate {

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

State& state();
void warnOnce(const std::string& what);
void setKeyIndex(int key, bool down);
void addSample(int pointerId, PointerSample::Kind kind, const glm::vec2& position);
uint64_t lastSequence();
inline bool frameHeld(int k) { return k >= 0 && state().keys[k].frameHeld; }
inline bool frameDown(int k) { return k >= 0 && state().keys[k].frameDown; }
inline bool frameUp(int k) { return k >= 0 && state().keys[k].frameUp; }
inline const Touch* primaryTouch() { return state().frameTouches.empty() ? nullptr : &state().frameTouches.front(); }

}  // namespace sky::inputstate
