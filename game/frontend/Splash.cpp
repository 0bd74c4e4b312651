/*
 * Reads the stored first-run flag once, picks the build index from it, then waits in a coroutine
 * before handing that index to the loading canvas.
 */
#include "game/frontend/Splash.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/SceneMap.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(Splash) {}

void Splash::start() {
    // Only a finished first-run level ("IsFirstTime" exactly 1) leads to the menu.
    int target = Prefs::getInt("IsFirstTime", 0) == 1 ? SceneMap::kMenuBuildIndex : SceneMap::kFirstRunBuildIndex;
    // The target is fixed before the wait, so a change to the flag during the delay has no effect.
    startCoroutine(loadAfterDelay(target));
}

sky::Routine Splash::loadAfterDelay(int buildIndex) {
    co_await sky::WaitForSeconds{kDelaySeconds};
    sky::Log::debug("Splash: loading build index " + std::to_string(buildIndex));
    LoadingScreen::loadThroughCanvas(buildIndex);
}

}  // namespace stunts
