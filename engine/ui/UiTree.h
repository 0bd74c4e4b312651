#pragma once
// Walks a canvas's tree of active objects in draw order (parents before children,
// siblings in order), laying out each element and combining the canvas groups.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFrame.h"

namespace sky {

class Canvas;
class GameObject;
class Graphic;

struct UiNode {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    UiFrame frame;
    CanvasGroup::Effect group;
};

class UiTree {
public:
    // Appends the enabled graphics under `canvas`, bottom first.
    static void collect(Canvas& canvas, const glm::vec2& screen, std::vector<UiNode>& out);
    // The object of the topmost raycast target under `pixel`, or nullptr: walks the tree
    // in reverse draw order and stops at the first hit.
    static GameObject* raycast(Canvas& canvas, const glm::vec2& screen, const glm::vec2& pixel);
};

}  // namespace sky
