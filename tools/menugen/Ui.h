#pragma once
// Building blocks for canvases: rectangles, images, texts, buttons and their bindings.
// Positions are canvas units of the 1280x720 reference screen, y up.
#include <string>
#include <vector>

#include "Node.h"

namespace gen {

struct Rect {
    double minX = 0.5, minY = 0.5, maxX = 0.5, maxY = 0.5;  // anchors
    double x = 0, y = 0;                                    // anchored position
    double w = 100, h = 100;                                // size delta
    double pivotX = 0.5, pivotY = 0.5;
};

// Fills the parent, inset by `inset` on every side.
Rect stretch(double inset = 0);
// A w x h box whose pivot sits at anchor (ax, ay) of the parent, moved by (x, y).
Rect box(double ax, double ay, double x, double y, double w, double h);
// A strip across the top of the parent, `h` high.
Rect topStrip(double h);

struct Style {
    std::string color = "#ffffff";
    int fontSize = 28;
    bool bold = false;
    std::string align = "MiddleCenter";
};

namespace palette {
inline constexpr const char* kPanel = "#101826ff";
inline constexpr const char* kPanelLight = "#1e2a3eff";
inline constexpr const char* kAccent = "#ff9f1c";
inline constexpr const char* kGreen = "#2bb673";
inline constexpr const char* kBlue = "#2d7dd2";
inline constexpr const char* kRed = "#d7263d";
inline constexpr const char* kGrey = "#5c6b80";
inline constexpr const char* kTitle = "#0b1220cc";
}  // namespace palette

Node* rect(Node* parent, const std::string& name, const Rect& r);
Node* image(Node* parent, const std::string& name, const Rect& r, const std::string& color, bool catchesPresses = true);
Node* text(Node* parent, const std::string& name, const Rect& r, const std::string& content, const Style& style = {});
// A coloured button with a centred label (child "Label").
Node* button(Node* parent, const std::string& name, const Rect& r, const std::string& label, const std::string& color,
             const std::vector<json>& onClick, int fontSize = 26);
// A canvas at the root of a scene or of a template.
void canvas(Node* n, int sortingOrder);

json call(Node* target, const std::string& method, json argument = nullptr);
json setActive(Node* target, bool active);

// A full-screen dimmed layer, hidden at first, for a popup.
Node* overlay(Node* parent, const std::string& name);
// Fills an overlay with a box ("Box"), a title, a message and buttons in a row.
struct PopupButton {
    std::string name, label, color;
    std::vector<json> onClick;
};
Node* popupBox(Node* overlay, const std::string& title, const std::string& message,
               const std::vector<PopupButton>& buttons, double width = 640);

}  // namespace gen
