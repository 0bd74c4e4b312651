#include "game/frontend/LoadingScreen.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Slider.h"
#include "game/frontend/SceneMap.h"

namespace stunts {

SKY_REGISTER(LoadingScreen) {
    t.field("sceneindex", &LoadingScreen::sceneindex);
    t.field("slider", &LoadingScreen::slider);
    t.method("LoadLevel", &LoadingScreen::LoadLevel);
}

void LoadingScreen::LoadLevel(int buildIndex) { startCoroutine(loadInBackground(buildIndex)); }

void LoadingScreen::showProgress(float progress) {
    // Reading reports up to 0.9; the rest is the switch itself.
    if (sky::Slider* s = slider.get()) s->setValue(std::clamp(progress / 0.9f, 0.0f, 1.0f));
}

// Waits frame by frame, not by time, so a load started from a frozen screen (time scale
// 0) still completes.
sky::Routine LoadingScreen::loadInBackground(int buildIndex) {
    std::shared_ptr<sky::AsyncOperation> op = sky::SceneManager::loadSceneAsync(buildIndex);
    // The switch waits until the full bar has been on screen for a frame, so the player
    // sees the load finish before the new scene replaces this one.
    op->allowSceneActivation = false;
    bool shownFull = false;
    while (!op->isDone()) {
        showProgress(op->progress());
        if (shownFull) op->allowSceneActivation = true;
        shownFull = op->progress() >= 0.9f;
        co_await sky::WaitForNextFrame{};
    }
    if (op->failed())
        sky::Log::error("Loading screen: build index " + std::to_string(buildIndex) +
                        " failed to load; the loading screen stays up (" + op->error() + ")");
}

bool LoadingScreen::loadThroughCanvas(int buildIndex) {
    auto tpl = sky::Resources::load<sky::Template>(SceneMap::kLoadingCanvas);
    if (!tpl) {
        sky::Log::error(std::string("No \"") + SceneMap::kLoadingCanvas + "\" template: build index " +
                        std::to_string(buildIndex) + " is not loaded");
        return false;
    }
    sky::GameObject* canvas = sky::instantiate(*tpl);
    canvas->sendMessage("LoadLevel", buildIndex);
    return true;
}

}  // namespace stunts
