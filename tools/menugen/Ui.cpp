/*
 * Turns short layout descriptions into nodes with RectTransform and drawing components. The shape
 * helpers fill a Rect, rect() writes it to a new child, and image(), text(), button() and the
 * popup helpers build on one another from there. Bindings made by call() are plain JSON that refer
 * to their target by id.
 */
#include "Ui.h"

namespace gen {

Rect stretch(double inset) {
    Rect r;
    r.minX = r.minY = 0;
    r.maxX = r.maxY = 1;
    // The size is added to the span between the anchors, so an inset of 6 gives -12, or 6 off each
    // side. A negative inset grows the rectangle past its parent.
    r.w = r.h = -2 * inset;
    return r;
}

Rect box(double ax, double ay, double x, double y, double w, double h) {
    Rect r;
    r.minX = r.maxX = ax;
    r.minY = r.maxY = ay;
    r.x = x, r.y = y, r.w = w, r.h = h;
    return r;
}

Rect topStrip(double h) {
    Rect r;
    r.minX = 0, r.maxX = 1, r.minY = r.maxY = 1;
    // Hangs the strip from the top edge; with a centred pivot half of it would stick out above.
    r.pivotY = 1;
    r.w = 0, r.h = h;
    return r;
}

Node* rect(Node* parent, const std::string& name, const Rect& r) {
    Node* n = parent->add(name);
    json& f = n->comp("RectTransform");
    f["anchorMin"] = vec2(r.minX, r.minY);
    f["anchorMax"] = vec2(r.maxX, r.maxY);
    f["pivot"] = vec2(r.pivotX, r.pivotY);
    f["anchoredPosition"] = vec2(r.x, r.y);
    f["sizeDelta"] = vec2(r.w, r.h);
    return n;
}

Node* image(Node* parent, const std::string& name, const Rect& r, const std::string& color, bool catchesPresses) {
    Node* n = rect(parent, name, r);
    json& f = n->comp("Image");
    f["color"] = color;
    if (!catchesPresses) f["raycastTarget"] = false;
    return n;
}

Node* text(Node* parent, const std::string& name, const Rect& r, const std::string& content, const Style& s) {
    Node* n = rect(parent, name, r);
    json& f = n->comp("Text");
    f["color"] = s.color;
    // Text lets presses through, so a label does not block its button.
    f["raycastTarget"] = false;
    f["text"] = content;
    f["fontSize"] = s.fontSize;
    if (s.bold) f["fontStyle"] = "Bold";
    f["alignment"] = s.align;
    return n;
}

Node* button(Node* parent, const std::string& name, const Rect& r, const std::string& label, const std::string& color,
             const std::vector<json>& onClick, int fontSize) {
    Node* n = image(parent, name, r, color);
    json bindings = json::array();
    for (const json& b : onClick) bindings.push_back(b);
    n->comp("Button")["onClick"] = bindings;
    if (!label.empty()) text(n, "Label", stretch(4), label, {"#ffffff", fontSize, true});
    return n;
}

void canvas(Node* n, int sortingOrder) { n->comp("Canvas")["sortingOrder"] = sortingOrder; }

json call(Node* target, const std::string& method, json argument) {
    json b = {{"target", target->ref()}, {"method", method}};
    // Only null means no argument; false and 0 are written, which setActive() relies on to hide
    // things.
    if (!argument.is_null()) b["argument"] = argument;
    return b;
}

json setActive(Node* target, bool active) { return call(target, "SetActive", active); }

Node* overlay(Node* parent, const std::string& name) {
    // The layer catches presses itself, keeping them from what lies behind an open popup.
    Node* p = image(parent, name, stretch(), "#000000a0");
    p->setActive(false);
    return p;
}

Node* popupBox(Node* overlay, const std::string& title, const std::string& message,
               const std::vector<PopupButton>& buttons, double width) {
    Node* frame = image(overlay, "Box", box(0.5, 0.5, 0, 0, width, 360), palette::kPanelLight);
    image(frame, "Header", topStrip(70), palette::kAccent, false);
    text(frame, "Title", topStrip(70), title, {"#ffffff", 34, true});
    text(frame, "Message", box(0.5, 0.5, 0, 20, width - 80, 140), message, {"#e8eef7", 28});
    double bw = 220, gap = 30;
    // Centres the row: two buttons take 2 * 220 + 30 = 470 and sit at -125 and 125. Three need
    // 720, more than the default width of 640, so pass a larger one.
    double total = buttons.size() * bw + (buttons.size() - 1) * gap;
    for (size_t i = 0; i < buttons.size(); ++i) {
        double x = -total / 2 + bw / 2 + i * (bw + gap);
        button(frame, buttons[i].name, box(0.5, 0, x, 60, bw, 72), buttons[i].label, buttons[i].color, buttons[i].onClick);
    }
    return frame;
}

}  // namespace gen
