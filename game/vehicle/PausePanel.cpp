/*
 * Ties the pause state to the panel's own visibility: onEnable stops time and hides the HUD,
 * onDisable undoes both. The buttons then resume, reload, leave or abort, mostly by hiding the
 * panel or loading a scene. Each of those paths also sets the time scale back to 1 itself, so the
 * level does not stay frozen.
 */
#include "game/vehicle/PausePanel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/state/Prefs.h"
#include "game/vehicle/LevelHud.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(PausePanel) {
    t.field("destructionObj", &PausePanel::destructionObj);
    t.field("timerobj", &PausePanel::timerobj);
    t.field("speedTrap_Obj", &PausePanel::speedTrap_Obj);
    t.field("missionManager", &PausePanel::missionManager);
    t.field("canvasManager", &PausePanel::canvasManager);
    t.field("hud_", &PausePanel::hud_);
    t.field("setingsPanel_", &PausePanel::setingsPanel_);
    t.field("abortMissionBtn_", &PausePanel::abortMissionBtn_);
    t.method("Resume", &PausePanel::Resume);
    t.method("Restart", &PausePanel::Restart);
    t.method("Home", &PausePanel::Home);
    t.method("SettingsButton_", &PausePanel::SettingsButton_);
    t.method("SettingsBackBtn", &PausePanel::SettingsBackBtn);
    t.method("MissionStatus", &PausePanel::MissionStatus);
    t.method("AbortMission", &PausePanel::AbortMission);
}

namespace {
void show(const sky::Ref<sky::GameObject>& o, bool on) {
    if (sky::GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void PausePanel::start() { canvasManager = LevelHud::registered; }

void PausePanel::onEnable() {
    // Runs each time the panel is shown, so the abort button is judged afresh on every pause.
    show(hud_, false);
    sky::Time::setTimeScale(0);
    MissionStatus();
}

void PausePanel::onDisable() {
    show(hud_, true);
    sky::Time::setTimeScale(1);
}

void PausePanel::Resume() {
    playSoundAtCamera("click4");
    sky::Time::setTimeScale(1);
    // Hiding the panel triggers onDisable, which brings the HUD back.
    gameObject().setActive(false);
}

void PausePanel::Restart() {
    playSoundAtCamera("click4");
    // The time scale is shared by the whole game, so it is reset before the load; a value of 0
    // could otherwise carry over into the reloaded level.
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene(sky::SceneManager::activeScene().buildIndex());
    // Adds one to a running count of restarts kept in the preferences.
    Prefs::addFloat("LevelRestarted", 1.0f);
}

void PausePanel::Home() {
    playSoundAtCamera("click4");
    sky::Time::setTimeScale(1);
    sky::SceneManager::loadScene("Main Menu");
}

void PausePanel::SettingsButton_() { show(setingsPanel_, true); }
void PausePanel::SettingsBackBtn() { show(setingsPanel_, false); }

// The abort button is offered only while an object tagged LevelManager can be found.
void PausePanel::MissionStatus() { show(abortMissionBtn_, sky::GameObject::findWithTag("LevelManager") != nullptr); }

void PausePanel::AbortMission() {
    sky::Component* missions = missionManager.get();
    // Without a mission manager the panel stays open and the level stays paused.
    if (!missions) {
        sky::Log::warning("PausePanel.AbortMission: no mission manager in this scene");
        return;
    }
    // Called by name, so this folder needs no mission header; the string has to match the name the
    // manager registers.
    missions->callMethod("LevelClear_");
    missions->gameObject().setActive(true);
    gameObject().setActive(false);
    if (!canvasManager) canvasManager = LevelHud::registered;  // aborted before the panel's first frame
    LevelHud* hud = LevelHud::of(canvasManager);
    if (hud) {
        // The read-out handles are fetched after HUDInit has run, so what is hidden below is
        // judged by the state it leaves behind.
        canvasManager->callMethod("HUDInit", std::string());
        destructionObj = hud->destructionCanvas();
        timerobj = hud->timerCanvas();
        speedTrap_Obj = hud->speedTrapCanvas();
        // Pointers are used so the loop works on the member handles themselves; an empty handle or
        // a read-out that is already hidden is skipped.
        for (auto* panel : {&destructionObj, &timerobj, &speedTrap_Obj})
            if (panel->get() && (*panel)->activeSelf()) (*panel)->setActive(false);
    }
    sky::Time::setTimeScale(1);
}

}  // namespace stunts
