/*
 * Reports the failed level and leads back into play or to the menu. Enabling the popup sends the
 * same three start events as GameManager::logLevelStart(), so a level whose start was logged there
 * counts as started once more.
 */
#include "game/level/LevelFailed.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FBAnalytics.h"
#include "game/analytics/InitAppAnalytics.h"
#include "game/level/MenuLoader.h"
#include "game/state/ModeLookup.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(LevelFailed) {
    t.field("modeName", &LevelFailed::modeName);
    t.field("modeValue", &LevelFailed::modeValue);
    t.field("modeLimit", &LevelFailed::modeLimit);
    t.method("RestartLevel", &LevelFailed::RestartLevel);
    t.method("GoToHome", &LevelFailed::GoToHome);
}

void LevelFailed::onEnable() {
    modeName = Prefs::getString("ModeSelected", "");
    // Has to come before levelNumberInMode(), which needs the modeValue filled in here.
    ModeLookup::apply(modeName, modeValue, modeLimit);
    int level = ModeLookup::levelNumberInMode(Prefs::getInt("LevelSelected", 1), modeValue);
    std::string n = std::to_string(level);
    AnalyticsManager::LogProgressionEvents(1, modeName, n);
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", modeName, n);
    FBAnalytics::LogLevelEvent(level, "LevelStart", modeName);
}

// The failed popup does not stop time, so there is no time scale to put back.
void LevelFailed::RestartLevel() { sky::SceneManager::loadScene(sky::SceneManager::activeScene().buildIndex()); }

void LevelFailed::GoToHome() {
    // The popup leaves the time scale alone, but something else may have changed it; the menu gets
    // normal speed either way.
    sky::Time::setTimeScale(1);
    loadThroughLoadingCanvas(kMainMenuBuildIndex);
}

}  // namespace stunts
