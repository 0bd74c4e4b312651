// Input from a window: SDL's keyboard, mouse, finger, game controller and sensor events,
// turned into the names and pixels the rest of the game uses.
#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

namespace sky {
namespace {
constexpr float kStandardGravity = 9.80665f;

struct Devices {
    bool initialised = false;
    SDL_GameController* pad = nullptr;
    SDL_JoystickID padId = -1;
    SDL_Sensor* accelerometer = nullptr;
    std::map<SDL_FingerID, int> fingers;  // SDL's ids to small ones
    int nextFinger = 0;
};
Devices& devices() {
    static Devices d;
    return d;
}

void initialise() {
    Devices& d = devices();
    if (d.initialised) return;
    // Set before the attempt, so a failed start is reported once and not tried again with every
    // event.
    d.initialised = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        Log::warning(std::string("Input: no game controller or sensor support: ") + SDL_GetError());
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        d.accelerometer = SDL_SensorOpen(i);
        if (d.accelerometer) {
            Log::debug(std::string("Input: accelerometer ") + SDL_SensorGetName(d.accelerometer));
            break;
        }
    }
    if (!d.accelerometer) Log::debug("Input: no accelerometer; tilt follows the \"Tilt X\" axis");
}

// Window coordinates to frame pixels (they differ on high-density screens).
glm::vec2 toPixels(Uint32 windowId, float x, float y, bool normalised) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) w = SDL_GetMouseFocus();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (w) {
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
    }
    if (dw <= 0 || dh <= 0) dw = ww, dh = wh;
    // Finger positions come as fractions of the window, so they scale directly by the pixel size:
    // 0.5 on a drawable 1600 wide is 800.
    if (normalised) return {x * (float)dw, y * (float)dh};
    if (ww <= 0 || wh <= 0) return {x, y};
    // On a window 800 units wide with 1600 pixels, x = 100 becomes 200.
    return {x * (float)dw / (float)ww, y * (float)dh / (float)wh};
}

int fingerId(SDL_FingerID id, bool create) {
    Devices& d = devices();
    auto it = d.fingers.find(id);
    if (it != d.fingers.end()) return it->second;
    if (!create) return -1;
    // Takes the smallest free number: with 0 and 1 down and 0 lifted, the next finger is 0 again.
    int small = 0;
    while (std::any_of(d.fingers.begin(), d.fingers.end(), [&](auto& p) { return p.second == small; })) ++small;
    d.fingers[id] = small;
    return small;
}

void openPad(int deviceIndex) {
    Devices& d = devices();
    // The first pad stays in use; others are passed over until closePad frees the slot.
    if (d.pad || !SDL_IsGameController(deviceIndex)) return;
    d.pad = SDL_GameControllerOpen(deviceIndex);
    if (!d.pad) return;
    d.padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(d.pad));
    Input::setGamepadConnected(true);
    Log::debug(std::string("Input: gamepad ") + SDL_GameControllerName(d.pad));
}

void closePad(SDL_JoystickID id) {
    Devices& d = devices();
    if (!d.pad || id != d.padId) return;
    SDL_GameControllerClose(d.pad);
    // The slot is cleared and the old pad's state dropped before the search below: openPad does
    // nothing while pad is set, and a later setGamepadConnected(false) would undo the new pad's
    // connection.
    d.pad = nullptr;
    d.padId = -1;
    Input::setGamepadConnected(false);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);  // another one takes over
}
}  // namespace

void Input::handleSdlEvent(const SDL_Event& e) {
    // Devices are opened on the first event, so until then pollDevices has no accelerometer to
    // read.
    initialise();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (int k = KeyNames::fromScancode(e.key.keysym.scancode); k >= 0) setKey(KeyNames::name(k), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            {
                glm::vec2 p = toPixels(e.motion.windowID, (float)e.motion.x, (float)e.motion.y, false);
                setPointerPosition(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b == 0) {
                // The left button carries its own position, so a press lands where it happened
                // even if no motion event came first.
                glm::vec2 p = toPixels(e.button.windowID, (float)e.button.x, (float)e.button.y, false);
                setPointer(down, p.x, p.y);
            } else if (b > 0) {
                setMouseButton(b, down);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // SDL gives opposite signs for a flipped wheel; they are turned back so that a step
            // means the same either way.
            addScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down creates a number; motion or lifting of an unknown one
            // yields -1 and is dropped.
            int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            glm::vec2 p = toPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            setTouch(id, e.type != SDL_FINGERUP, p.x, p.y);
            // Frees the small number for the next finger. That one may land before the next frame,
            // as setTouch skips ended entries and starts a new one.
            if (e.type == SDL_FINGERUP) devices().fingers.erase(e.tfinger.fingerId);
            break;
        }
        // For an added device, which is a device index; for a removed one it is the instance id,
        // hence the comparison with padId in closePad.
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != devices().padId) break;
            int a = KeyNames::gamepadAxisFromSdl(e.caxis.axis);
            if (a < 0) break;
            // The raw range reaches down to -32768, which divides to just below -1 and is clamped.
            float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            if (a == 1 || a == 3) v = -v;  // sticks read up as positive
            setGamepadAxis(KeyNames::gamepadAxisName(a), v);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != devices().padId) break;
            if (int k = KeyNames::fromGamepadButton(e.cbutton.button); k >= 0)
                setKey(KeyNames::name(k), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus send no release here, so without this
            // they would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default: break;
    }
}

void Input::pollDevices() {
    Devices& d = devices();
    if (!d.accelerometer) return;
    float m[3] = {};
    // A failed read keeps the previous reading. On a good one, a device lying flat and face up
    // reports about +9.8 on z, which becomes -1 g.
    if (SDL_SensorGetData(d.accelerometer, m, 3) != 0) return;
    // The sensor reports the push against gravity in m/s^2; the game reads gravity in g.
    setSensorAcceleration(glm::vec3(-m[0], -m[1], -m[2]) / kStandardGravity);
}

}  // namespace sky
