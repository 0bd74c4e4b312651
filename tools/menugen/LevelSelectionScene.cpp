// The career level screen: sixteen level buttons in two pages of eight, page arrows and
// the way back to the menu.
#include "Menu.h"
#include "Ui.h"

namespace gen {
namespace {
// Builds the scene as a tree of nodes under a camera and a canvas, then turns the roots into JSON.
// The arrows and the back button call the Level Screen node, whose LevelScreen component holds a
// reference to the container of level buttons. That container's Animator plays the clips made
// here, which slide it from an offset to 0 in 0.3 seconds. The clips only move the container;
// which page shows depends on the buttons' active flags.
json pageClip(const std::string& name, double from) {
    return {{"name", name},
            {"tracks", json::array({{{"property", "anchoredPosition.x"}, {"interpolation", "Smooth"},
                                     {"keys", json::array({json::array({0, from}), json::array({0.3, 0})})}}})}};
}
}  // namespace

json levelSelectionScene() {
    // Has to run before the first node is made, so the scene's ids do not depend on what was built
    // earlier.
    Node::resetIds();
    std::vector<std::unique_ptr<Node>> roots;
    roots.push_back(std::make_unique<Node>("Main Camera"));
    // The node lives on the heap, so this pointer stays valid when roots grows.
    Node* cam = roots.back().get();
    cam->setTag("MainCamera");
    cam->comp("Camera") = {{"clearFlags", "SolidColor"}, {"backgroundColor", "#0b1220"}};
    cam->comp("AudioListener");

    roots.push_back(std::make_unique<Node>("Canvas"));
    Node* c = roots.back().get();
    canvas(c, 0);
    image(c, "Background", stretch(), "#14203a", false);
    image(c, "Title Bar", topStrip(90), palette::kTitle, false);
    text(c, "Title", box(0.5, 1, 0, -45, 600, 70), "LEVEL SELECTION", {"#ffffff", 36, true});
    text(c, "Mode Name", box(0.5, 1, 0, -125, 600, 50), "CAREER", {"#ffd166", 34, true});

    Node* screen = c->add("Level Screen");
    screen->comp("AudioSource") = {{"clip", "click4"}, {"playOnAwake", false}};

    Node* container = rect(c, "Level Buttons", box(0.5, 0.5, 0, -20, 700, 320));
    json& anim = container->comp("Animator");
    // Page 1 slides in from the left and page 2 from the right.
    anim["states"] = json::array({{{"name", "Page 1"}, {"motion", pageClip("Page 1", -80)}},
                                  {{"name", "Page 2"}, {"motion", pageClip("Page 2", 80)}}});
    // The default of 1 agrees with the default state; with any other value the Animator could
    // leave Page 1 at once.
    anim["parameters"] = json::array({{{"name", "State"}, {"type", "Int"}, {"defaultValue", 1}}});
    anim["transitions"] = json::array(
        {{{"from", "Page 1"}, {"to", "Page 2"}, {"conditions", json::array({{{"parameter", "State"}, {"mode", "Equals"}, {"threshold", 2}}})}},
         {{"from", "Page 2"}, {"to", "Page 1"}, {"conditions", json::array({{{"parameter", "State"}, {"mode", "Equals"}, {"threshold", 1}}})}}});
    anim["defaultState"] = "Page 1";
    for (int i = 0; i < 16; ++i) {
        // Both pages use the same eight places. Index 13 gives slot 5, column 1, row 1, so button
        // 14 sits at x -80, y -80.
        int slot = i % 8, col = slot % 4, row = slot / 4;
        std::string number = std::to_string(i + 1);
        Node* b = button(container, number, box(0.5, 0.5, -240 + col * 160, 70 - row * 150, 130, 120), "", palette::kBlue, {});
        // Set afterwards because the call targets the button itself, which does not exist until
        // button returns.
        b->comp("Button")["onClick"] = json::array({call(b, "LevelChange")});
        b->comp("LevelSelection");
        text(b, "Face", stretch(), number, {"#ffffff", 42, true});
        Node* lock = image(b, "Lock", box(0.5, 0.5, 0, 0, 60, 60), "#ffffff", false);
        lock->comp("Image")["sprite"] = "Menu/Lock Icon";
        lock->setActive(false);
        // Buttons 9 to 16 start hidden, matching the Animator's start on Page 1.
        if (i >= 8) b->setActive(false);  // page 2
    }

    Node* prev = button(c, "Previous", box(0, 0.5, 110, -20, 100, 150), "", "#00000070", {call(screen, "Previous")});
    image(prev, "Icon", box(0.5, 0.5, 0, 0, 70, 70), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Left Arrow";
    Node* next = button(c, "Next", box(1, 0.5, -110, -20, 100, 150), "", "#00000070", {call(screen, "Next")});
    image(next, "Icon", box(0.5, 0.5, 0, 0, 70, 70), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Right Arrow";
    button(c, "Back", box(0, 0, 130, 70, 200, 76), "BACK", palette::kGrey, {call(screen, "BackToMenu")}, 26);

    screen->comp("LevelScreen")["levelButtons"] = container->ref();

    // Converted last, so that every component and flag set above ends up in the output.
    json objects = json::array();
    for (const auto& r : roots) objects.push_back(r->toJson());
    return {{"settings", json::object()}, {"objects", objects}};
}

}  // namespace gen
