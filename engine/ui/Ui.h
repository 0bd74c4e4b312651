#pragma once
// The UI's pointer routing and the entry points scenarios and tests use. Every frame
// (after input) the pointer events of the frame are hit-tested against the active
// canvases, topmost first, and delivered as press, drag, release, click, enter and exit
// to the PointerHandlers of the element hit (see PointerEvent.h). Inactive objects,
// disabled graphics, graphics that are not raycast targets and canvas groups that do not
// block raycasts are passed over; a hit element that does not take input (not
// interactable, or under a non-interactable canvas group) swallows the press.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

class GameObject;

class Ui {
public:
    // Presses a Button (or flips a Toggle) the way a player would, at once: only when it is
    // active, enabled, interactable, on an active canvas and not under a canvas group
    // that lets presses through. Otherwise false, with the reason in *whyNot.
    static bool click(GameObject& object, std::string* whyNot = nullptr);

    // The mouse pointer at x, y (pixels, origin top left): feeds Input and routes at once.
    enum class PointerAction { Down, Drag, Up };
    static Ref<GameObject> pointer(PointerAction action, float x, float y);

    // The object of the topmost graphic under a screen point that catches presses.
    static GameObject* raycast(const glm::vec2& pixel);
    static bool isPointerOverUi(const glm::vec2& pixel) { return raycast(pixel) != nullptr; }

    // The screen the canvases lay out on: 1280x720 headless, the frame size when drawing.
    static glm::vec2 screenSize();
    static void setScreenSize(const glm::vec2& size);

    // Called for presses that hit no UI element (taps on the 3D world).
    using WorldPressListener = std::function<void(const PointerEvent&)>;
    static int addWorldPressListener(WorldPressListener listener);
    static void removeWorldPressListener(int id);

    // Something drawn over every canvas that takes all presses while it shows (a full-screen
    // ad, registered by the layer that draws it). While `blocking()` holds, no press reaches
    // the UI and click() refuses with "PATH " + why.
    static void addInputBlocker(std::function<bool()> blocking, std::string why);

    // For the loop: route this frame's pointer events; forget all pointer state.
    static void processFrame();
    static void reset();
};

}  // namespace sky
