/*
 * Draws a live editor for the loaded scenes in one ImGui window: statistics and quality on top,
 * then the object tree, then the selected object. draw() calls drawTree for each root, which
 * recurses and records clicks in selected_; drawObject then shows that object and passes its
 * components to drawComponent. Fields are read afresh every frame, and an edit is written back at
 * once through the field's load function. Exceptions from edits and tool buttons end up in error_,
 * shown at the bottom of the window.
 */
#include "engine/render/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace sky {
namespace {
// Edits one field through its JSON codec; true when the value changed.
bool editField(Component& c, const FieldInfo& f, std::string& error) {
    SaveContext save;
    save.forDisplay = true;
    json value;
    try {
        // A field whose save throws shows the exception text in its place, and the rest of the
        // inspector still draws.
        value = f.save(c, save);
    } catch (const std::exception& e) {
        ImGui::TextDisabled("%s: (%s)", f.name.c_str(), e.what());
        return false;
    }
    json edited = value;
    bool changed = false;
    const char* label = f.name.c_str();
    const std::string& k = f.kind;
    if (k == "bool" && value.is_boolean()) {
        bool b = value.get<bool>();
        if ((changed = ImGui::Checkbox(label, &b))) edited = b;
    } else if (k == "int" && value.is_number()) {
        int i = value.get<int>();
        if ((changed = ImGui::DragInt(label, &i))) edited = i;
    } else if (k == "float" && value.is_number()) {
        float v = value.get<float>();
        if ((changed = ImGui::DragFloat(label, &v, 0.05f))) edited = v;
    } else if (k == "string" && value.is_string()) {
        std::string s = value.get<std::string>();
        // With this flag InputText returns true only on Enter, so half-typed text never reaches
        // f.load. ImGui keeps the text being typed in its own buffer, which is why s can be
        // rebuilt from the field each frame.
        if ((changed = ImGui::InputText(label, &s, ImGuiInputTextFlags_EnterReturnsTrue))) edited = s;
    } else if ((k == "vec2" || k == "vec3" || k == "vec4") && value.is_array()) {
        float v[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < value.size() && i < 4; ++i) v[i] = value[i].get<float>();
        int n = (int)value.size();
        // The value's length picks the widget: [1, 2, 3] gives n = 3, hence DragFloat3, and three
        // numbers are written back.
        changed = n == 2 ? ImGui::DragFloat2(label, v, 0.05f) : n == 3 ? ImGui::DragFloat3(label, v, 0.05f) : ImGui::DragFloat4(label, v, 0.05f);
        if (changed) {
            edited = json::array();
            for (int i = 0; i < n; ++i) edited.push_back(v[i]);
        }
    } else if (k == "color" && value.is_array() && value.size() == 4) {
        float v[4];
        for (int i = 0; i < 4; ++i) v[i] = value[i].get<float>();
        if ((changed = ImGui::ColorEdit4(label, v))) edited = json::array({v[0], v[1], v[2], v[3]});
    } else if (k == "enum" && value.is_string()) {
        std::string s = value.get<std::string>();
        // Enums are typed by name; if load throws on the entered text, the message goes to error.
        if ((changed = ImGui::InputText(label, &s, ImGuiInputTextFlags_EnterReturnsTrue))) edited = s;
    } else {
        std::string text = value.dump();
        // 117 characters plus the three dots make 120, so a shortened text is as long as the
        // longest uncut one.
        if (text.size() > 120) text = text.substr(0, 117) + "...";
        ImGui::TextDisabled("%s", label);
        ImGui::SameLine();
        ImGui::TextWrapped("%s", text.c_str());
        return false;
    }
    if (!changed) return false;
    try {
        LoadContext load;
        load.objectPath = c.gameObject().path();
        load.fieldName = f.name;
        f.load(c, edited, load);
        // One message is shared by all fields, so it stays up until some later edit loads without
        // throwing.
        error.clear();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return true;
}
}  // namespace

void Inspector::draw(const RenderStatsView& stats) {
    if (!visible_) return;
    ImGui::SetNextWindowSize(ImVec2(520, 600), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // ImGui needs End() even when Begin() returns false for a collapsed window. Passing &visible_
    // lets the window's close button hide the inspector.
    if (!ImGui::Begin("Inspector (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%.1f ms/frame  %d draw calls  %d instances (%d out of view)  %d shadow casters", stats.frameMs,
                stats.drawCalls, stats.instances, stats.culled, stats.shadowCasters);
    ImGui::Text("%ld triangles  %ld in the shadow map", stats.triangles, stats.shadowTriangles);
    int quality = QualitySettings::qualityLevel();
    // The level's name serves as the slider's format string, so the slider shows the name instead
    // of the number.
    if (ImGui::SliderInt("quality", &quality, 0, 2, QualitySettings::names()[quality].c_str()))
        QualitySettings::setQualityLevel(quality);
    ImGui::Separator();
    ImGui::BeginChild("tree", ImVec2(0, 220), true);
    for (Scene* s : SceneManager::loadedScenes()) {
        // The scene's address is the node's ID, so scenes of equal name open and close separately.
        // TreePop belongs only to a node that is open.
        if (!ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s", s->name().c_str())) continue;
        for (const auto& root : s->roots()) drawTree(*root);
        ImGui::TreePop();
    }
    ImGui::EndChild();
    if (GameObject* g = selected_.get()) drawObject(*g);
    if (!error_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", error_.c_str());
    ImGui::End();
}

void Inspector::drawTree(GameObject& g) {
    // Each row uses the same labels, "##active" and "node"; the object's address in the ID stack
    // keeps their states apart.
    ImGui::PushID(&g);
    bool active = g.activeSelf();
    if (ImGui::Checkbox("##active", &active)) g.setActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (g.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &g) flags |= ImGuiTreeNodeFlags_Selected;
    // The pop below repeats this test, so the active state must not change in between; the
    // checkbox is therefore handled before the push.
    if (!g.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bool open = ImGui::TreeNodeEx("node", flags, "%s", g.name().c_str());
    if (!g.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the node; a click elsewhere on it selects the
    // object.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &g;
    if (open) {
        // Children may be destroyed by a checkbox above; index by position each frame.
        for (size_t i = 0; i < g.childCount(); ++i)
            if (GameObject* c = g.child(i)) drawTree(*c);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::drawObject(GameObject& g) {
    ImGui::Separator();
    bool active = g.activeSelf();
    if (ImGui::Checkbox("active", &active)) g.setActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  [%s]", g.path().c_str(), g.tag().c_str());
    Transform& t = g.transform();
    glm::vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    // DragFloat3 writes three floats starting at &p.x, relying on glm::vec3 storing x, y and z in
    // a row. Setters run only on a change, so merely viewing an object leaves its transform
    // untouched.
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s.x, 0.02f)) t.setLocalScale(s);
    // The transform is skipped because its values are already shown above.
    for (const auto& c : g.components())
        if (c.get() != &t && !c->destroyed()) drawComponent(*c);
}

void Inspector::drawComponent(Component& c) {
    ImGui::PushID(&c);
    bool enabled = c.enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) c.setEnabled(enabled);
    ImGui::SameLine();
    if (ImGui::CollapsingHeader(c.type().name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Indent();
        for (const FieldInfo* f : c.type().allFields()) {
            // The field's address as ID keeps two fields of the same name apart.
            ImGui::PushID(f);
            editField(c, *f, error_);
            ImGui::PopID();
        }
        // ownMethods() is read type by type, so the component's own tool buttons come first and
        // those of its bases follow.
        for (const TypeInfo* t = &c.type(); t; t = t->base())
            for (const MethodInfo& m : t->ownMethods())
                if (m.tool && ImGui::Button(m.name.c_str())) {
                    try {
                        // Catching here lets Unindent and PopID below still run, keeping ImGui's
                        // stacks balanced for the rest of the frame.
                        m.call(c, Arg{});
                    } catch (const std::exception& e) {
                        error_ = e.what();
                    }
                }
        ImGui::Unindent();
    }
    ImGui::PopID();
}

}  // namespace sky
