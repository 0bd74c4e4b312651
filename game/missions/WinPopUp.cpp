/*
 * Carries out what the mission result popups do when shown, hidden or clicked. Showing and hiding
 * drive the HUD's fade, and hiding can also clear the course, so any button that deactivates the
 * popup sets off onDisable() as well. The free roam buttons work through the mission manager in
 * the current scene, while the others load a scene.
 */
#include "game/missions/WinPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/frontend/FadeEffect.h"
#include "game/frontend/SceneMap.h"
#include "game/level/CanvasManager_.h"
#include "game/level/LevelManager.h"
#include "game/missions/MissionManager.h"

namespace stunts {

SKY_REGISTER(WinPopUp) {
    t.field("missionManager", &WinPopUp::missionManager);
    t.field("canvasManager_", &WinPopUp::canvasManager_);
    t.method("GameContinue", &WinPopUp::GameContinue);
    t.method("MissionRestart_FreeMode", &WinPopUp::MissionRestart_FreeMode);
    t.method("Restart", &WinPopUp::Restart);
    t.method("LevelScreen", &WinPopUp::LevelScreen);
    t.method("Home", &WinPopUp::Home);
}

// Looks up the parent canvas on first need and keeps it. The result can be null, so callers test
// it.
CanvasManager_* WinPopUp::hud() {
    if (!canvasManager_) canvasManager_ = gameObject().getComponentInParent<CanvasManager_>();
    return canvasManager_.get();
}

void WinPopUp::fade(bool in) {
    CanvasManager_* h = hud();
    FadeEffect* f = h ? h->fadeEffect.get() : nullptr;
    if (!f) return;
    if (in) f->FadeIn_anim();
    else f->FadeOut_anim();
}

void WinPopUp::onEnable() {
    hud();
    fade(true);
}

// The fade out always comes first. The course is left alone when there is no mission manager,
// while the objective panel is open, or in a scene without a LevelManager.
void WinPopUp::onDisable() {
    fade(false);
    MissionManager* m = missionManager.get();
    if (!m) return;
    if (m->missionObjectivePanel && m->missionObjectivePanel->activeSelf()) return;
    if (!sky::GameObject::findObjectOfType<LevelManager>()) return;
    sky::Log::debug("Cleared");
    // The info panel carries this component too and is told apart by its object's name alone, so
    // renaming that object would make hiding it clear the course.
    if (gameObject().name() == kInfoPanel) return;
    if (CanvasManager_* h = hud()) h->HUDInit("");
    m->LevelClear_();
}

void WinPopUp::GameContinue() {
    MissionManager* m = missionManager.get();
    if (!m) return;
    m->ChangeCarPos();
    m->LevelClear_();
    m->gameObject().setActive(true);
    // Hiding runs onDisable(), which may clear the course again, so LevelClear_() has to bear
    // being called twice.
    gameObject().setActive(false);
    if (CanvasManager_* h = hud()) h->HUDInit("");
}

// The popup is hidden once the old course is gone and before the new one exists, or
// hiding it would clear the new course. The routine runs on the mission manager: this
// popup's own routines stop when it is hidden.
void WinPopUp::MissionRestart_FreeMode(std::string) {
    MissionManager* m = missionManager.get();
    if (!m) return;
    m->ChangeCarPos();
    m->LevelClear_();
    // The manager has to be active before a routine is started on it.
    m->gameObject().setActive(true);
    if (CanvasManager_* h = hud()) h->HUDInit("");
    m->startCoroutine(restartMission());
}

sky::Routine WinPopUp::restartMission() {
    co_await sky::WaitForEndOfFrame();
    gameObject().setActive(false);
    // Fetched again because the manager may have gone during the wait.
    if (MissionManager* m = missionManager.get()) m->MissionStartButton();
    co_await sky::WaitForEndOfFrame();
}

void WinPopUp::Restart() {
    if (CanvasManager_* h = CanvasManager_::instance.get()) h->ShowInterstitial();
    // The time scale is global, so it is put back to normal before the load rather than carried
    // into the new scene.
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene(sky::SceneManager::activeScene().buildIndex());
}

void WinPopUp::LevelScreen() {
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene(SceneMap::kLevelSelectionSceneName);
}

void WinPopUp::Home() {
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene(SceneMap::kMenuSceneName);
}

}  // namespace stunts
