#pragma once
// A headless game over the shipped content: the real build list, scenes and resources,
// a fresh store in a temporary data folder, and helpers to put the car where a test
// needs it. Header-only so the level and vehicle test programs share it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/store/KeyValueStore.h"
#include "game/ads/AdMediationScript.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"
#include "support/TestSupport.h"

namespace careertest {

using namespace stunts;

class CareerTest : public ::testing::Test {
protected:
    CareerTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
        sky::KeyValueStore::setCurrent(store.get());
        sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
        sky::Resources::clearCache();
        sky::SceneManager::loadBuildList(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "build.json");
        sky::Input::reset();
        sky::Time::setTimeScale(1);
    }
    ~CareerTest() override {
        sky::Time::setTimeScale(1);
        sky::Input::reset();
        sky::KeyValueStore::setCurrent(nullptr);
    }

    // A returning player (the welcome level is done) in the given mode and level.
    void returningPlayer(const std::string& mode = "Classic", int levelSelected = 3) {
        store->setInt("IsFirstTime", 1);
        store->setString("ModeSelected", mode);
        store->setInt("LevelSelected", levelSelected);
    }
    // Loads a scene and runs its first frame (the car is spawned in it).
    void load(int buildIndex) {
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(buildIndex));
        frames(1);
    }
    void frames(int n) { engine.frames(n); }
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    void steps(int n) { engine.frames(n, sky::Time::fixedDeltaTime()); }

    GameManager& gm() {
        auto* g = sky::GameObject::findObjectOfType<GameManager>();
        if (!g) throw std::runtime_error("no GameManager is active");
        return *g;
    }
    sky::GameObject* car() { return sky::GameObject::findWithTag("Car"); }
    sky::GameObject* object(const std::string& path) { return sky::GameObject::find(path); }
    // Active or not, anywhere below the HUD.
    sky::GameObject* hud(const std::string& name) {
        sky::GameObject* root = sky::GameObject::findWithTag("Canves");
        return root ? root->findDescendant(name) : nullptr;
    }
    bool active(const sky::GameObject* g) { return g && g->activeInHierarchy(); }

    // Puts the car at a point, still and facing `heading` degrees; the next physics step sees it there.
    void place(const glm::vec3& p, float heading = 0) {
        sky::GameObject* c = car();
        ASSERT_TRUE(c);
        c->transform().setPosition(p);
        c->transform().setEulerAngles({0, heading, 0});
        if (auto* body = c->getComponent<sky::Rigidbody>()) {
            body->setVelocity(glm::vec3(0));
            body->setAngularVelocity(glm::vec3(0));
        }
    }
    // Drops the car into a trigger's box and lets the contact arrive.
    void driveInto(const sky::GameObject& trigger) {
        place(trigger.transform().position() + glm::vec3(0, 1.0f, 0), trigger.transform().eulerAngles().y);
        steps(2);
    }

    // The shipped ads object, kept across scene loads, with a rewarded video and an
    // interstitial loaded: latencies are short and the countdown is 1 s.
    void startAds() {
        store->setString("AndroidRewarded", "house-rewarded");
        store->setString("AndriodInterstitial", "house-interstitial");
        sky::AdsSettings s = sky::HouseAds::settings();
        s.initialiseLatency = 0.1;
        s.loadLatency = 0.2;
        s.countdownSeconds = 1.0;
        sky::HouseAds::setSettings(s);
        auto tpl = sky::Resources::load<sky::Template>("Ads/AdsManager");
        ASSERT_TRUE(tpl);
        sky::instantiate(*tpl);
    }
    bool waitForVideo(double limit = 8) {
        for (int i = 0; i < (int)(limit * 60); ++i) {
            AdsManager* ads = AdsManager::instance.get();
            if (ads && ads->HasRewardedVideo() && ads->mediationScript->InterstitialLoaded()) return true;
            frames(1);
        }
        return false;
    }

    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
};

}  // namespace careertest
