/*
 * Builds the small JSON objects that the rest of the generator puts together into scenes,
 * templates and interface. The functions keep no state: each returns a fresh object, and box() and
 * the button's label go through shape() and uiText(). Values that equal a default, such as a zero
 * rotation or an id of 0, are left out of the result. Callers rely on the order of the components,
 * so that order is part of what these functions promise.
 */
#include "Roam.h"

namespace roamgen {

// The angles are taken as yaw, pitch, roll but written in axis order x, y, z, which is pitch, yaw,
// roll.
Json shape(const std::string& mesh, const std::string& name, Vec pos, Vec scale, const std::string& material, double yaw,
           double pitch, double roll, bool collider) {
    Json comps = Json::array();
    // With a collider the renderer is at index 1, without one at index 0. The brick wall reads
    // index 0 and depends on this.
    if (collider) comps.push_back({{"type", "BoxCollider"}});
    comps.push_back({{"type", "MeshRenderer"}, {"fields", {{"mesh", mesh}, {"sharedMaterial", material}}}});
    Json o = {{"name", name}, {"position", vec(pos)}};
    if (yaw != 0 || pitch != 0 || roll != 0) o["rotation"] = Json::array({pitch, yaw, roll});
    o["scale"] = vec(scale);
    o["components"] = comps;
    return o;
}

Json box(const std::string& name, Vec pos, Vec scale, const std::string& material, double yaw, double pitch, bool collider) {
    return shape("Box", name, pos, scale, material, yaw, pitch, 0, collider);
}

Json group(const std::string& name, Json children, Vec pos) {
    Json o = {{"name", name}};
    if (pos.x != 0 || pos.y != 0 || pos.z != 0) o["position"] = vec(pos);
    o["children"] = std::move(children);
    return o;
}

// Where the two anchors coincide, w and h are the size itself. Where they differ, they are added
// to the stretch between the anchors, so a negative value makes a margin.
Json rect(double ax0, double ay0, double ax1, double ay1, double x, double y, double w, double h, double px, double py) {
    return {{"type", "RectTransform"},
            {"fields",
             {{"anchorMin", Json::array({ax0, ay0})},
              {"anchorMax", Json::array({ax1, ay1})},
              {"anchoredPosition", Json::array({x, y})},
              {"sizeDelta", Json::array({w, h})},
              {"pivot", Json::array({px, py})}}}};
}

Json uiText(const std::string& name, const std::string& text, int size, Json rectComp, int id, const std::string& color) {
    Json t = {{"type", "Text"},
              {"fields",
               {{"text", text}, {"fontSize", size}, {"color", color}, {"alignment", "MiddleCenter"},
                {"fontStyle", "Bold"}, {"raycastTarget", false}, {"wrap", true}}}};
    // The id goes on the Text component, not on the object. The text is always component 1, after
    // the rectangle, which gemCounter relies on.
    if (id) t["id"] = id;
    return {{"name", name}, {"components", Json::array({rectComp, t})}};
}

// The position in this list is the mission type's number. A missing entry would leave a null
// pointer at the end.
const char* const kTypeTitles[ids::kTypes] = {"Destruction", "Time Trail", "Speed Trap", "Race", "Toll Booth",
                                              "Chase", "Delivery", "Drift", "Stunt"};

Json uiImage(const std::string& name, const std::string& color, Json rectComp, int id, bool active, const std::string& sprite) {
    Json img = {{"type", "Image"}, {"fields", {{"color", color}}}};
    if (!sprite.empty()) img["fields"]["sprite"] = sprite;
    if (id) img["id"] = id;
    Json o = {{"name", name}};
    if (!active) o["active"] = false;
    o["components"] = Json::array({rectComp, img});
    return o;
}

// Makes a button with a single click action. Target and method are written as given, and the
// argument only if it is not empty. The label's anchors span the whole button, so it follows the
// button's size.
Json uiButton(const std::string& name, const std::string& label, const std::string& color, Json rectComp, int targetId,
              const std::string& method, const std::string& argument, int buttonId) {
    Json call = {{"target", ref(targetId)}, {"method", method}};
    if (!argument.empty()) call["argument"] = argument;
    Json button = {{"type", "Button"}, {"fields", {{"onClick", Json::array({call})}}}};
    if (buttonId) button["id"] = buttonId;
    return {{"name", name},
            {"components", Json::array({rectComp, {{"type", "Image"}, {"fields", {{"color", color}}}}, button})},
            {"children", Json::array({uiText("Label", label, 22, rect(0, 0, 1, 1, 0, 0, 0, 0))})}};
}

}  // namespace roamgen
