/*
 * Builds one table of named keys the first time it is needed and answers every lookup from it. A
 * key's number is simply its position in that table, so the same number works as an index into any
 * array sized by count(), such as the key states in InputState.h. Maps built beside the table lead
 * from a name, an SDL scancode or an SDL controller button back to that position. Gamepad axes
 * have a separate numbering, given by a fixed array of six names. Failed searches give -1.
 */
#include "engine/input/KeyNames.h"

#include <SDL.h>

#include <cctype>
#include <unordered_map>

namespace sky {
namespace {
// Tells which numbering an entry's code belongs to. The ranges overlap: 4 is both the scancode of
// A and the controller's back button, so a code means nothing without its source.
enum class Source { Keyboard, Gamepad, Mouse };
struct Entry {
    std::string name;
    Source source;
    int code;  // SDL scancode, SDL controller button, or mouse button index
};

// The order of the pushes decides the key numbers: "a" to "z" get 0 to 25, "1" gets 26, "0" gets
// 35 and "f1" gets 36. Inserting an entry shifts all later ones, so the numbers are good within
// one run but not for storing.
std::vector<Entry> buildTable() {
    std::vector<Entry> t;
    auto key = [&](std::string n, SDL_Scancode s) { t.push_back({std::move(n), Source::Keyboard, (int)s}); };
    // SDL numbers the scancodes A to Z without gaps, so i = 2 gives "c" with SDL_SCANCODE_C.
    for (int i = 0; i < 26; ++i) key(std::string(1, char('a' + i)), SDL_Scancode(SDL_SCANCODE_A + i));
    key("1", SDL_SCANCODE_1); key("2", SDL_SCANCODE_2); key("3", SDL_SCANCODE_3); key("4", SDL_SCANCODE_4);
    key("5", SDL_SCANCODE_5); key("6", SDL_SCANCODE_6); key("7", SDL_SCANCODE_7); key("8", SDL_SCANCODE_8);
    key("9", SDL_SCANCODE_9); key("0", SDL_SCANCODE_0);
    // F1 to F12 are consecutive in SDL as well, but F13 is not next to F12, so a longer loop would
    // name the wrong keys.
    for (int i = 0; i < 12; ++i) key("f" + std::to_string(i + 1), SDL_Scancode(SDL_SCANCODE_F1 + i));
    key("up", SDL_SCANCODE_UP); key("down", SDL_SCANCODE_DOWN); key("left", SDL_SCANCODE_LEFT); key("right", SDL_SCANCODE_RIGHT);
    key("space", SDL_SCANCODE_SPACE); key("escape", SDL_SCANCODE_ESCAPE); key("return", SDL_SCANCODE_RETURN);
    key("enter", SDL_SCANCODE_KP_ENTER); key("tab", SDL_SCANCODE_TAB); key("backspace", SDL_SCANCODE_BACKSPACE);
    key("delete", SDL_SCANCODE_DELETE); key("insert", SDL_SCANCODE_INSERT); key("home", SDL_SCANCODE_HOME);
    key("end", SDL_SCANCODE_END); key("page up", SDL_SCANCODE_PAGEUP); key("page down", SDL_SCANCODE_PAGEDOWN);
    key("caps lock", SDL_SCANCODE_CAPSLOCK); key("pause", SDL_SCANCODE_PAUSE); key("print screen", SDL_SCANCODE_PRINTSCREEN);
    key("left shift", SDL_SCANCODE_LSHIFT); key("right shift", SDL_SCANCODE_RSHIFT);
    key("left ctrl", SDL_SCANCODE_LCTRL); key("right ctrl", SDL_SCANCODE_RCTRL);
    key("left alt", SDL_SCANCODE_LALT); key("right alt", SDL_SCANCODE_RALT);
    key("left cmd", SDL_SCANCODE_LGUI); key("right cmd", SDL_SCANCODE_RGUI);
    key("[1]", SDL_SCANCODE_KP_1); key("[2]", SDL_SCANCODE_KP_2); key("[3]", SDL_SCANCODE_KP_3);
    key("[4]", SDL_SCANCODE_KP_4); key("[5]", SDL_SCANCODE_KP_5); key("[6]", SDL_SCANCODE_KP_6);
    key("[7]", SDL_SCANCODE_KP_7); key("[8]", SDL_SCANCODE_KP_8); key("[9]", SDL_SCANCODE_KP_9);
    key("[0]", SDL_SCANCODE_KP_0); key("[.]", SDL_SCANCODE_KP_PERIOD); key("[/]", SDL_SCANCODE_KP_DIVIDE);
    key("[*]", SDL_SCANCODE_KP_MULTIPLY); key("[-]", SDL_SCANCODE_KP_MINUS); key("[+]", SDL_SCANCODE_KP_PLUS);
    key("-", SDL_SCANCODE_MINUS); key("=", SDL_SCANCODE_EQUALS); key("[", SDL_SCANCODE_LEFTBRACKET);
    key("]", SDL_SCANCODE_RIGHTBRACKET); key("\\", SDL_SCANCODE_BACKSLASH); key(";", SDL_SCANCODE_SEMICOLON);
    key("'", SDL_SCANCODE_APOSTROPHE); key("`", SDL_SCANCODE_GRAVE); key(",", SDL_SCANCODE_COMMA);
    key(".", SDL_SCANCODE_PERIOD); key("/", SDL_SCANCODE_SLASH);
    key("back", SDL_SCANCODE_AC_BACK);

    // The prefix keeps names apart that exist on both devices: "a" and "back" are keyboard entries
    // too, and byName holds one position per name.
    auto pad = [&](std::string n, SDL_GameControllerButton b) { t.push_back({"gamepad " + n, Source::Gamepad, (int)b}); };
    pad("a", SDL_CONTROLLER_BUTTON_A); pad("b", SDL_CONTROLLER_BUTTON_B); pad("x", SDL_CONTROLLER_BUTTON_X);
    pad("y", SDL_CONTROLLER_BUTTON_Y); pad("back", SDL_CONTROLLER_BUTTON_BACK); pad("guide", SDL_CONTROLLER_BUTTON_GUIDE);
    pad("start", SDL_CONTROLLER_BUTTON_START); pad("left stick", SDL_CONTROLLER_BUTTON_LEFTSTICK);
    pad("right stick", SDL_CONTROLLER_BUTTON_RIGHTSTICK); pad("left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    pad("right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); pad("dpad up", SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad("dpad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN); pad("dpad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad("dpad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

    // These three must stay adjacent and in this order, because mouseButton() adds its index to
    // the position of the first.
    for (int i = 0; i < 3; ++i) t.push_back({"mouse " + std::to_string(i), Source::Mouse, i});
    return t;
}

// The maps store positions in entries, which must therefore not change once they are built. Its
// initializer runs before the constructor body, so the loop already sees the full table.
struct Tables {
    std::vector<Entry> entries = buildTable();
    std::unordered_map<std::string, int> byName;
    std::unordered_map<int, int> byScancode, byButton;
    int mouseFirst = -1;
    Tables() {
        for (int i = 0; i < (int)entries.size(); ++i) {
            const Entry& e = entries[i];
            // Should a name occur twice, the later entry wins here while the earlier one still
            // counts in entries.
            byName[e.name] = i;
            if (e.source == Source::Keyboard) byScancode[e.code] = i;
            if (e.source == Source::Gamepad) byButton[e.code] = i;
            if (e.source == Source::Mouse && mouseFirst < 0) mouseFirst = i;
        }
    }
};
const Tables& tables() {
    // Built at the first call, not at program start, so code running during static initialization
    // can already use it.
    static const Tables t;
    return t;
}

// The positions here are the axis numbers; gamepadAxisFromSdl() has to return the same ones.
const char* const kAxisNames[KeyNames::kGamepadAxes] = {"gamepad left x",       "gamepad left y",
                                                        "gamepad right x",      "gamepad right y",
                                                        "gamepad left trigger", "gamepad right trigger"};
}  // namespace

int KeyNames::count() { return (int)tables().entries.size(); }

namespace {
// Names match whatever their case: "Escape" in a settings file or a scenario is "escape".
std::string lowerCase(std::string_view name) {
    std::string s(name);
    // The cast matters: a negative char, such as a byte of UTF-8 text, is undefined input for
    // tolower.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}
}  // namespace

// Only the searched name is lowered, so a table entry containing a capital could not be found.
int KeyNames::find(std::string_view name) {
    auto& m = tables().byName;
    auto it = m.find(lowerCase(name));
    return it == m.end() ? -1 : it->second;
}

// Unlike the searches, this throws std::out_of_range for a bad number, including the -1 of a
// failed find(). The reference stays valid until the program's static objects are destroyed.
const std::string& KeyNames::name(int key) { return tables().entries.at(key).name; }

std::vector<std::string> KeyNames::all() {
    std::vector<std::string> out;
    for (auto& e : tables().entries) out.push_back(e.name);
    return out;
}

int KeyNames::fromScancode(int s) {
    auto& m = tables().byScancode;
    auto it = m.find(s);
    return it == m.end() ? -1 : it->second;
}

int KeyNames::fromGamepadButton(int b) {
    auto& m = tables().byButton;
    auto it = m.find(b);
    return it == m.end() ? -1 : it->second;
}

// The index is not SDL's own button number, which starts at 1 and has middle before right; callers
// holding an SDL number must convert it first.
int KeyNames::mouseButton(int index) { return index >= 0 && index < 3 ? tables().mouseFirst + index : -1; }

int KeyNames::findGamepadAxis(std::string_view name) {
    std::string lower = lowerCase(name);
    for (int i = 0; i < kGamepadAxes; ++i)
        if (lower == kAxisNames[i]) return i;
    return -1;
}

// An unknown axis gives an empty string, not null, so the result can go straight into a message.
const char* KeyNames::gamepadAxisName(int axis) { return axis >= 0 && axis < kGamepadAxes ? kAxisNames[axis] : ""; }

// Translates the axis number only. The reading's sign and scale are not touched here.
int KeyNames::gamepadAxisFromSdl(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return 0;
        case SDL_CONTROLLER_AXIS_LEFTY: return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX: return 2;
        case SDL_CONTROLLER_AXIS_RIGHTY: return 3;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return 4;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return 5;
        default: return -1;
    }
}

}  // namespace sky
