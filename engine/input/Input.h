#pragma once
// What the player is doing with keys, pointer, fingers, gamepad and device tilt, as of
// this frame. The input system latches it at the start of every frame: getKeyDown is
// true in the frame a key went down, getKeyUp in the frame it went up (both, for a tap
// shorter than a frame). Headless tests and scenarios feed it with setKey, setPointer,
// setTouch, setAcceleration; a window feeds it from SDL through handleSdlEvent.
//
// Key names are listed in KeyNames.h. Positions are pixels, origin top left.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSettings.h"

union SDL_Event;

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer event as it arrived (the UI routes these in order, so a tap shorter than a
// frame still presses and releases). Pointer -1 is the mouse, others are finger ids.
struct PointerSample {
    enum class Kind { Down, Move, Up };
    int pointerId = -1;
    Kind kind = Kind::Move;
    glm::vec2 position{0};
    uint64_t sequence = 0;
};

class Input {
public:
    // Keys, gamepad buttons and mouse buttons by name. An unknown name reads false and
    // is logged once.
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    static bool isKeyName(std::string_view name);

    // Named buttons and axes of the settings file. Unknown names read 0 / false, logged once.
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static float getAxis(std::string_view name);     // smoothed
    static float getAxisRaw(std::string_view name);  // keys as -1, 0, 1
    static bool hasAxis(std::string_view name);
    static void resetInputAxes();                    // every axis back to 0

    // The primary pointer: the mouse, or the first finger while the screen is touched.
    static bool getMouseButton(int button);          // 0 left, 1 right, 2 middle
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseDelta();                   // this frame, pixels
    static float mouseScrollDelta();                 // this frame, wheel steps

    // Fingers on the screen this frame (a finger that lifted shows once as Ended).
    static int touchCount();
    static Touch getTouch(int index);                // a default Touch when out of range

    // Gamepad (the first connected one).
    static bool gamepadConnected();
    static float gamepadAxis(std::string_view name);  // "gamepad left x", ... (KeyNames.h)

    // Acceleration in g (device lying flat, face up: (0, 0, -1); tilted right: x > 0).
    // Source: a value set with setAcceleration, else the device sensor, else emulated from
    // the "Tilt X" axis (keys or a gamepad stick) so tilt steering plays on a desktop.
    static glm::vec3 acceleration();
    static bool accelerometerFromDevice();

    // The back key: Escape, a device back button or the gamepad's back button, this frame.
    static bool backKeyDown();

    // Feeding. setKey returns false for an unknown name.
    static bool setKey(std::string_view name, bool down);
    static void setPointer(bool down, float x, float y);      // the mouse's left button and position
    static void setPointerPosition(float x, float y);         // moves the mouse only
    static void setMouseButton(int button, bool down);
    static void addScroll(float steps);
    static void setTouch(int fingerId, bool down, float x, float y);
    static void setAcceleration(const glm::vec3& g);
    static void clearAcceleration();                          // back to the sensor or the emulation
    static void setSensorAcceleration(const glm::vec3& g);    // the device layer's reading
    static bool setGamepadAxis(std::string_view name, float value);
    static void setGamepadConnected(bool connected);
    static void releaseAll();                                 // focus lost: nothing stays held
    static void handleSdlEvent(const SDL_Event& event);

    // Pointer events for the UI: those of the current frame, and those fed since.
    static const std::vector<PointerSample>& pointerEvents();
    static const std::vector<PointerSample>& pendingPointerEvents();
    static uint64_t lastPointerSequence();

    // The loop.
    static void beginFrame();                                // latch this frame
    static void pollDevices();                               // reads the device sensor (windowed)
    static void reset();                                     // nothing held, default settings
    static void setSettings(std::vector<AxisBinding> bindings);
    static void loadSettings(const std::filesystem::path& file);  // throws ContentError
};

}  // namespace sky
