#pragma once
// The developer inspector (F1): the object tree of every loaded scene with active flags,
// and the selected object's transform and components with their fields, editable in
// place. Drawn with ImGui inside the renderer's frame.
#include <string>

#include "engine/core/Ref.h"

namespace sky {

class GameObject;
class Component;
struct RenderStatsView;

class Inspector {
public:
    static bool visible() { return visible_; }
    static void setVisible(bool v) { visible_ = v; }
    static void toggle() { visible_ = !visible_; }

    // Call between ImGui::NewFrame and ImGui::Render.
    void draw(const RenderStatsView& stats);

private:
    void drawTree(GameObject& object);
    void drawObject(GameObject& object);
    void drawComponent(Component& component);
    static inline bool visible_ = false;
    Ref<GameObject> selected_;
    std::string error_;
};

}  // namespace sky
