/*
 * Keeps a list of enabled canvases, maintained by the enable, disable and destroy callbacks, and
 * derives from it the sorted root canvases and each canvas's scale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"

namespace sky {

SKY_REGISTER(Canvas) {
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

namespace {
// The live canvases; kept here so drawing and hit tests need not scan every component.
std::vector<Canvas*>& live() {
    static std::vector<Canvas*> v;
    return v;
}
uint64_t gSequence = 0;
}  // namespace

float Canvas::scaleFactor(const glm::vec2& screen) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    if (screen.x <= 0 || screen.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out. With a 1280x720 reference, a
    // 2560x720 screen gives logW 1 and logH 0, so a match of 0.5 scales by 2^0.5, about 1.41.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    // Only enabled canvases above count, so disabling an outer canvas component can make a nested
    // one a root.
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : live())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSequence_ < b->enableSequence_;
    });
    return out;
}

void Canvas::onEnable() {
    // Enabling again takes a new number, which moves the canvas above others of equal sorting
    // order.
    enableSequence_ = ++gSequence;
    auto& v = live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::onDisable() { std::erase(live(), this); }
void Canvas::onDestroy() { std::erase(live(), this); }

}  // namespace sky
