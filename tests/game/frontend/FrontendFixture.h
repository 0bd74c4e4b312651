#pragma once
// Front-end tests: a headless engine with a fresh store. Scenes are either written by the
// test (scene(), a scene of objects made in code) or the shipped ones (useShippedAssets).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"
#include "engine/store/KeyValueStore.h"

namespace sky {
class GameObject;
}

namespace fetest {

class FrontendTest : public ::testing::Test {
protected:
    FrontendTest();
    ~FrontendTest() override;

    // An empty scene 0 for objects made in code.
    void emptyScene();
    // The game's own build list, scenes and resources.
    void useShippedAssets();
    // The boot of the game: scene 0, then the splash's two seconds and the load.
    void bootToMenu();

    void frames(int n) { engine.frames(n); }
    void run(double seconds);
    // One press of the device back key (down for a frame, then up).
    void pressBack();
    sky::GameObject& object(const std::string& path);
    // Lines of the log containing `text`.
    int logCount(const std::string& text) const;

    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

// A child object under `parent` (at the scene root when null).
sky::GameObject* child(sky::GameObject* parent, const std::string& name, bool active = true);

}  // namespace fetest
