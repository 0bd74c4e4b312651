/*
 * Gives front-end tests a headless engine whose store, input and platform state start fresh. The
 * constructor makes its store the current one before a test loads a scene, and the destructor
 * resets the process-wide settings, which would otherwise reach the next test. A test first
 * chooses its scene with emptyScene, useShippedAssets or bootToMenu, then steps frames and looks
 * objects up by path.
 */
#include "FrontendFixture.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ObjectPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/sdk/Platform.h"

namespace fetest {

FrontendTest::FrontendTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
    sky::KeyValueStore::setCurrent(store.get());
    sky::Input::reset();
    sky::Platform::reset();
}

// This body runs before the members are destroyed, so the store is detached while it still exists.
FrontendTest::~FrontendTest() {
    sky::Time::setTimeScale(1);
    sky::Input::reset();
    sky::Platform::reset();
    sky::KeyValueStore::setCurrent(nullptr);
}

void FrontendTest::emptyScene() {
    engine.writeScene(0, "Test", {{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
}

void FrontendTest::useShippedAssets() {
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::Resources::clearCache();
    sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
}

void FrontendTest::bootToMenu() {
    useShippedAssets();
    store->setInt("IsFirstTime", 1);
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    // 240 frames are four seconds at the 60 per second used by run, so a boot that never reaches
    // the menu ends here and fails the next assertion.
    for (int i = 0; i < 240 && sky::SceneManager::activeScene().buildIndex() != 1; ++i) frames(1);
    ASSERT_EQ(sky::SceneManager::activeScene().buildIndex(), 1);
    frames(1);
}

// The small subtraction keeps rounding noise from adding a frame: 0.4 s gives 24 frames, while
// 0.51 s makes 30.6 and rounds up to 31.
void FrontendTest::run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }

void FrontendTest::pressBack() {
    sky::Input::setKey("escape", true);
    frames(1);
    sky::Input::setKey("escape", false);
    frames(1);
}

sky::GameObject& FrontendTest::object(const std::string& path) {
    sky::PathResult r = sky::resolveObjectPath(path);
    if (!r.object) throw std::runtime_error(r.error);
    return *r.object;
}

int FrontendTest::logCount(const std::string& text) const {
    int n = 0;
    for (const std::string& line : sky::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

sky::GameObject* child(sky::GameObject* parent, const std::string& name, bool active) {
    sky::GameObject* g = sky::createGameObject(name);
    if (parent) g->transform().setParent(&parent->transform(), false);
    g->setActive(active);
    return g;
}

}  // namespace fetest
