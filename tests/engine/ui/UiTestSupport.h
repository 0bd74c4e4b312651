#pragma once
// Building canvases in code for the UI tests: a headless engine, a canvas at the
// reference size, and rectangles placed by pixel (origin top left, like the pointer).
#include <string>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace skytest {

class UiFixture {
public:
    UiFixture() {
        f.writeScene(0, "UI", {{"objects", nlohmann::json::array()}});
        sky::SceneManager::loadSceneNow(0);
    }

    sky::GameObject* canvas(const std::string& name = "Canvas", int order = 0) {
        sky::GameObject* g = sky::createGameObject(name);
        g->addComponent<sky::Canvas>()->sortingOrder = order;
        return g;
    }

    // A child covering x, y, w, h pixels from its parent's top-left corner (the canvas: 1280x720).
    sky::GameObject* rect(sky::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
        sky::GameObject* g = sky::createGameObject(name);
        g->transform().setParent(&parent->transform(), false);
        auto* rt = g->addComponent<sky::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {w, h};
        rt->anchoredPosition = {x, -y};
        return g;
    }

    sky::GameObject* image(sky::GameObject* parent, const std::string& name, float x, float y, float w, float h) {
        sky::GameObject* g = rect(parent, name, x, y, w, h);
        g->addComponent<sky::Image>();
        return g;
    }

    void down(float x, float y) { sky::Ui::pointer(sky::Ui::PointerAction::Down, x, y); }
    void drag(float x, float y) { sky::Ui::pointer(sky::Ui::PointerAction::Drag, x, y); }
    void up(float x, float y) { sky::Ui::pointer(sky::Ui::PointerAction::Up, x, y); }
    void tap(float x, float y) { down(x, y), up(x, y); }

    EngineFixture f;
};

}  // namespace skytest
