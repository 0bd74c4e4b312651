// The settings panel's layout: a title, three tabs (sound, controls, stats) and a back
// button, on an opaque layer so nothing behind it shows through.
#include "SettingsPanel.h"

#include "Menu.h"
#include "Ui.h"

namespace gen {
namespace {
constexpr const char* kTabOn = "#303030";   // the selected tab
constexpr const char* kTabOff = "#3c3a3b";
constexpr const char* kKnobOff = "#737a8c";
constexpr const char* kKnobOn = "#ff9f1c";
// Offsets from the panel's centre line. A 300 wide caption spans -480 to -180 and a 360 wide
// slider -30 to 330, so the two columns keep clear of each other.
constexpr double kRowLabelX = -330, kRowControlX = 150;

// The handle comes back beside the slider because the switch rows for quality, shadows and flip
// also register it with the SettingPanel component.
struct SliderParts {
    Node* slider;
    Node* handle;
};

// A slider with a fill and a handle; a two-position switch when `switchLike`.
SliderParts slider(Node* parent, const std::string& name, double y, bool switchLike, const json& onChanged) {
    // Both forms share the range 0 to 1. The switch differs by its 120 width, its invisible fill
    // and by whole numbers, which leave it just the values 0 and 1.
    Node* s = image(parent, name, box(0.5, 1, kRowControlX, y, switchLike ? 120 : 360, 44), "#0d141c");
    Node* fillArea = rect(s, "Fill Area", stretch(6));
    Node* fill = image(fillArea, "Fill", stretch(), switchLike ? "#00000000" : "#2d7dd2", false);
    Node* handleArea = rect(s, "Handle Area", stretch(0));
    json& ha = handleArea->comp("RectTransform");
    // The area is narrower than the slider by one handle width, so a handle centred on either end
    // stays inside. For a switch the area is 120 - 40 = 80 wide: a centre at 40 puts the handle's
    // edge at 60, the switch's own edge.
    ha["sizeDelta"] = vec2(-40, 0);
    Node* handle = image(handleArea, "Handle", box(0.5, 0.5, 0, 0, 40, 40), "#ffffff");
    json& hr = handle->comp("RectTransform");
    // Replaces the fixed anchors set by box(): the handle now follows the slider's height, less 4,
    // which makes it 40 high in a 44 high slider.
    hr["anchorMin"] = vec2(0.5, 0);
    hr["anchorMax"] = vec2(0.5, 1);
    hr["sizeDelta"] = vec2(40, -4);
    json& f = s->comp("Slider");
    f["fillRect"] = fill->ref();
    f["handleRect"] = handle->ref();
    f["minValue"] = 0;
    f["maxValue"] = 1;
    f["wholeNumbers"] = switchLike;
    f["value"] = 1;
    f["onValueChanged"] = json::array({onChanged});
    return {s, handle};
}

void rowLabel(Node* parent, const std::string& label, double y) {
    text(parent, label + " Caption", box(0.5, 1, kRowLabelX, y, 300, 44), label, {"#ffffff", 26, true, "MiddleLeft"});
}

// Two labels either side of a switch ("LOW" ... "HIGH").
void switchEnds(Node* parent, const std::string& name, double y, const std::string& off, const std::string& on) {
    // Each box ends 5 units short of the 120 wide switch (90 to 210): the left one spans -25 to
    // 85, the right one 215 to 325. The alignments pull both words towards the switch.
    text(parent, name + " Off", box(0.5, 1, kRowControlX - 120, y, 110, 44), off, {"#ffffffb0", 20, true, "MiddleRight"});
    text(parent, name + " On", box(0.5, 1, kRowControlX + 120, y, 110, 44), on, {"#ffffffb0", 20, true, "MiddleLeft"});
}

// A button whose first child is its highlight (shown when its half of a switch is chosen).
Node* switchHalf(Node* parent, const std::string& name, double x, double y, const std::string& label,
                 const std::vector<json>& onClick) {
    Node* b = image(parent, name, box(0.5, 1, x, y, 140, 50), "#1f2a38");
    // The negative inset makes the highlight 4 units larger than the button on every side. It has
    // to be added before the label to remain the first child.
    image(b, "Highlight", stretch(-4), "#ff9f1c80", false)->setActive(false);
    text(b, "Label", stretch(4), label, {"#ffffff", 22, true});
    json bindings = json::array();
    for (const json& c : onClick) bindings.push_back(c);
    b->comp("Button")["onClick"] = bindings;
    return b;
}

Node* tab(Node* parent, const std::string& name, double x, const std::string& label, const char* color,
          const json& onClick) {
    return button(parent, name, box(0.5, 1, x, -135, 250, 64), label, color, {onClick}, 24);
}
}  // namespace

// The wiring runs both ways: the controls' events name methods on the panel, while the fields of
// its SettingPanel component refer back to the controls. Method and field names go out as plain
// text that the compiler does not check, so keep their spelling, odd or not, in step with the
// component.
void buildSettingPanel(Node* panel, bool isMainMenu, const std::vector<json>& onClose) {
    titleBar(panel, 0, "SETTINGS");
    json& sp = panel->comp("SettingPanel");
    sp["isMainMenu"] = isMainMenu;
    sp["handleColors"] = json::array({kKnobOff, kKnobOn});

    // In a level the panel opens on the controls, the menu's on the sound tab.
    bool soundFirst = isMainMenu;
    // The tab colours and the setActive() calls on the panes below all follow soundFirst; change
    // them together, or the highlighted tab will not match the pane on show.
    sp["soundDisplay"] =
        tab(panel, "Sound Tab", -270, "SOUND", soundFirst ? kTabOn : kTabOff, call(panel, "SoundDisplayyPanel"))->ref();
    sp["controlButton"] =
        tab(panel, "Controls Tab", 0, "CONTROLS", soundFirst ? kTabOff : kTabOn, call(panel, "ControlPanel"))->ref();
    sp["statesButton"] = tab(panel, "Stats Tab", 270, "STATS", kTabOff, call(panel, "StatesPanel"))->ref();

    // Sound tab: graphics and sound.
    Node* soundTab = rect(panel, "Sound Settings", stretch(0));
    soundTab->setActive(soundFirst);
    sp["soundDisplayPanel"] = soundTab->ref();
    // Centre of the current row, measured down from the top edge; each row lowers it before the
    // next is placed.
    double y = -200;
    rowLabel(soundTab, "Quality", y);
    switchEnds(soundTab, "Quality", y, "LOW", "HIGH");
    SliderParts q = slider(soundTab, "Quality Switch", y, true, call(panel, "qualiySetting_"));
    sp["qualitySlider"] = q.slider->ref();
    sp["qualitySliderHandle"] = q.handle->ref();
    y -= 70;
    rowLabel(soundTab, "Shadows", y);
    switchEnds(soundTab, "Shadows", y, "OFF", "ON");
    SliderParts sh = slider(soundTab, "Shadow Switch", y, true, call(panel, "ShadowSetter"));
    sp["shadowSlider"] = sh.slider->ref();
    sp["shadowSliderHandle"] = sh.handle->ref();
    y -= 70;
    rowLabel(soundTab, "Music", y);
    sp["music"] = slider(soundTab, "Music Volume", y, false, call(panel, "MusicVolume")).slider->ref();
    y -= 70;
    rowLabel(soundTab, "Effects", y);
    sp["sound"] = slider(soundTab, "Sound Volume", y, false, call(panel, "SoundVolume")).slider->ref();
    y -= 70;
    rowLabel(soundTab, "Sound", y);
    // The ON and OFF halves do not call the panel. They set this slider's value, and the slider's
    // own change event names the panel's method, so slider and buttons share one path. The halves
    // are built after the slider because their bindings need its reference.
    SliderParts so = slider(soundTab, "Sound Switch", y, true, call(panel, "Sound"));
    sp["soundSlider"] = so.slider->ref();
    sp["soundON"] = switchHalf(soundTab, "Sound On", kRowControlX + 150, y, "ON", {call(so.slider, "SetValue", 1.0)})->ref();
    sp["soundOFF"] =
        switchHalf(soundTab, "Sound Off", kRowControlX - 150, y, "OFF", {call(so.slider, "SetValue", 0.0)})->ref();

    // Controls tab: steering, flip control, traffic, and the feel of the controls.
    Node* controls = rect(panel, "Controls", stretch(0));
    controls->setActive(!soundFirst);
    sp["control"] = controls->ref();
    y = -200;
    rowLabel(controls, "Steering", y);
    // Captures y by reference, so the buttons land on the row that is current when mode() is
    // called. The empty label stops button() from adding its white text, which could not be read
    // on a white button; a dark one is added instead.
    auto mode = [&](const std::string& name, double x, const std::string& label, const std::string& m) {
        Node* b = button(controls, name, box(0.5, 1, x, y, 150, 56), "", "#ffffff", {call(panel, "SetControlsMode", m)});
        text(b, "Label", stretch(4), label, {"#101826", 22, true});
        return b;
    };
    sp["buttonCtrl"] = mode("Buttons", kRowControlX - 160, "BUTTONS", "Button")->ref();
    sp["tiltCtrl"] = mode("Tilt", kRowControlX, "TILT", "Tilt")->ref();
    sp["steerCtrl"] = mode("Wheel", kRowControlX + 160, "WHEEL", "Steer")->ref();
    // Rows are 66 apart here, not 70, to fit seven of them. The last is centred at -200 - 6 * 66 =
    // -596 and its slider ends at -618, above the back button's top at -648 on a 720 high screen.
    y -= 66;
    rowLabel(controls, "Flip Control", y);
    SliderParts fl = slider(controls, "Flip Switch", y, true, call(panel, "FlipControl"));
    sp["flipSlider"] = fl.slider->ref();
    sp["flipSliderHandle"] = fl.handle->ref();
    sp["flipControlOn"] = switchHalf(controls, "Flip On", kRowControlX + 150, y, "ON", {call(fl.slider, "SetValue", 1.0)})->ref();
    sp["flipControlOff"] =
        switchHalf(controls, "Flip Off", kRowControlX - 150, y, "OFF", {call(fl.slider, "SetValue", 0.0)})->ref();
    if (!isMainMenu)
        button(controls, "Camera", box(0.5, 1, 510, y, 190, 56), "CAMERA", palette::kBlue, {call(panel, "SwitchCamera")}, 22);
    y -= 66;
    rowLabel(controls, "Traffic", y);
    // Traffic has no slider behind it, so its halves call the panel directly with 1 or 0.
    sp["trafficOn"] = switchHalf(controls, "Traffic On", kRowControlX + 80, y, "ON", {call(panel, "Traffic", 1)})->ref();
    sp["trafficOff"] = switchHalf(controls, "Traffic Off", kRowControlX - 80, y, "OFF", {call(panel, "Traffic", 0)})->ref();
    // `field` is the key in the SettingPanel component that receives the slider's reference,
    // `method` the panel method its change event names.
    struct Tuning {
        const char *label, *name, *field, *method;
    };
    for (const Tuning& t : {Tuning{"Tilt Sensitivity", "Tilt Sensitivity", "tiltSensitivitySlider", "TiltSensitivity"},
                            Tuning{"Tilt Dead Zone", "Tilt Dead Zone", "tiltDeadZoneSlider", "TiltDeadZone"},
                            Tuning{"Wheel Sensitivity", "Wheel Sensitivity", "wheelSensitivitySlider", "WheelSensitivity"},
                            Tuning{"Steering Speed", "Steering Speed", "keySteerSpeedSlider", "KeySteerSpeed"}}) {
        // Steps down first, since y still stands on the row above.
        y -= 66;
        rowLabel(controls, t.label, y);
        sp[t.field] = slider(controls, t.name, y, false, call(panel, t.method)).slider->ref();
    }

    // Stats tab: the player's totals.
    Node* stats = rect(panel, "Stats", stretch(0));
    stats->setActive(false);
    sp["statsPanel"] = stats->ref();
    json lines = json::array();
    // The lines start empty, and their references are listed from top to bottom, so the order in
    // the list is the order on screen.
    for (int i = 0; i < 6; ++i)
        lines.push_back(text(stats, "Total " + std::to_string(i + 1), box(0.5, 1, 0, -200 - 60.0 * i, 640, 50), "",
                             {"#ffffff", 28, false, "MiddleLeft"})
                            ->ref());
    sp["statsTexts"] = lines;

    // Belongs to the panel and not to a pane, so it stays when the panes are switched.
    button(panel, "Back Button", box(0.5, 0, 0, 42, 260, 60), "BACK", palette::kGrey, onClose);
}

json settingPanelTemplate() {
    // The id counter is shared by all nodes. Starting again at 1 keeps the template's ids
    // independent of what was built before. A tree still under construction elsewhere must not
    // take further references after this, or its ids could repeat.
    Node::resetIds();
    Node panel("Setting Panel");
    // The panel is a root without a parent, so rect() cannot make it and the full-screen anchors
    // are set by hand.
    json& r = panel.comp("RectTransform");
    r["anchorMin"] = vec2(0, 0);
    r["anchorMax"] = vec2(1, 1);
    r["pivot"] = vec2(0.5, 0.5);
    r["anchoredPosition"] = vec2(0, 0);
    r["sizeDelta"] = vec2(0, 0);
    panel.comp("Image")["color"] = kSettingsBackground;
    buildSettingPanel(&panel, false, {call(&panel, "Close")});
    // Comes last because building the panel is what hands out the ids.
    return {{"template", panel.toJson()}};
}

}  // namespace gen
