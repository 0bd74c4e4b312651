#pragma once
// The names of keys as the game, its settings file and scenarios write them. One table
// covers keyboard keys (by physical position), gamepad buttons and mouse buttons:
//
//   letters "a".."z", digits "0".."9", "f1".."f12", "up" "down" "left" "right",
//   "space" "escape" "return" "enter" (keypad) "tab" "backspace" "delete" "insert"
//   "home" "end" "page up" "page down" "caps lock" "pause" "print screen",
//   "left shift" "right shift" "left ctrl" "right ctrl" "left alt" "right alt",
//   "left cmd" "right cmd", keypad "[0]".."[9]" "[.]" "[/]" "[*]" "[-]" "[+]",
//   "-" "=" "[" "]" "\\" ";" "'" "`" "," "." "/", "back" (a device back button),
//   "gamepad a" "gamepad b" "gamepad x" "gamepad y" "gamepad back" "gamepad guide"
//   "gamepad start" "gamepad left stick" "gamepad right stick" "gamepad left shoulder"
//   "gamepad right shoulder" "gamepad dpad up" "gamepad dpad down" "gamepad dpad left"
//   "gamepad dpad right", "mouse 0" (left) "mouse 1" (right) "mouse 2" (middle).
//
// Gamepad axes: "gamepad left x" "gamepad left y" "gamepad right x" "gamepad right y"
// (-1..1, y up positive) and "gamepad left trigger" "gamepad right trigger" (0..1).
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class KeyNames {
public:
    static int count();
    static int find(std::string_view name);  // -1 when unknown; any case matches
    static const std::string& name(int key);
    static std::vector<std::string> all();

    static int fromScancode(int sdlScancode);        // -1 when the key has no name
    static int fromGamepadButton(int sdlButton);     // -1 likewise
    static int mouseButton(int index);               // 0 left, 1 right, 2 middle

    static constexpr int kGamepadAxes = 6;
    static int findGamepadAxis(std::string_view name);  // -1 when unknown; any case matches
    static const char* gamepadAxisName(int axis);
    static int gamepadAxisFromSdl(int sdlAxis);
};

}  // namespace sky
