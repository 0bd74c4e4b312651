#pragma once
// Pointer events the UI delivers to its elements. Positions are screen pixels with the
// origin at the top left (y grows downwards), the same space as Input::mousePosition()
// and RectTransform::screenRect().
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace sky {

class GameObject;

struct PointerEvent {
    int pointerId = -1;             // -1 the mouse, otherwise a finger id
    glm::vec2 position{0};          // where the pointer is now
    glm::vec2 delta{0};             // movement since the last event of this pointer
    glm::vec2 pressPosition{0};     // where it went down
    Ref<GameObject> pressed;        // the element that received the press
    Ref<GameObject> hit;            // the topmost element under the pointer now (may be empty)
};

// Implemented by components that take pointer input on a UI element: Button, Slider,
// Toggle, EventTrigger, and game widgets such as a steering wheel. The element under a
// press is the topmost graphic hit; the press goes to the nearest object at or above it
// that has a PointerHandler. Drag and release go to the object that took the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}  // released over the element it pressed
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    // Whether the handler takes pointer input now. The default follows the canvas groups
    // above it; selectables also check their own interactable flag.
    virtual bool acceptsPointer() const;
};

}  // namespace sky
