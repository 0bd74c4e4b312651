/*
 * Changes scene by build index, either through a loading canvas that receives the index as a
 * message or directly when its template cannot be loaded.
 */
#include "game/level/MenuLoader.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace stunts {

void loadThroughLoadingCanvas(int buildIndex) {
    auto tpl = sky::Resources::load<sky::Template>("loading screen canvas");
    if (!tpl) {
        sky::Log::warning("No \"loading screen canvas\"; loading build index " + std::to_string(buildIndex) + " directly");
        sky::SceneManager::loadScene(buildIndex);
        return;
    }
    sky::GameObject* canvas = sky::instantiate(*tpl);
    // On this path the canvas has to do the load: its LoadLevel handler gets the index.
    canvas->sendMessage("LoadLevel", buildIndex);
}

}  // namespace stunts
