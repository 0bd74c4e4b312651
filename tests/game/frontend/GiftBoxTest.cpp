// Gift boxes on a map: slots filled half a second in, a gift paid once, gone for good.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/frontend/RandomboxCollect.h"

namespace {

using json = nlohmann::json;

// Builds its map from JSON and keeps the store apart from it, so a test can load the same map
// twice and see only what the store remembers. Members are destroyed in reverse order: the engine
// goes before the store, and the store before the directory that holds its file.
class GiftBoxTest : public ::testing::Test {
protected:
    GiftBoxTest() : store(std::make_unique<sky::KeyValueStore>(data.path() / "prefs.db")) {
        sky::KeyValueStore::setCurrent(store.get());
        sky::Time::setTimeScale(1);
        engine.writeResource("Gift", {{"template",
                                       {{"name", "Gift"},
                                        {"components", json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2, 2}}}}},
                                                                    {{"type", "RandomboxCollect"}, {"fields", {{"rewardCash", 5}, {"smooth", 90}}}}})}}}});
        engine.writeResource("GiftBoxCanvas", {{"template", {{"name", "GiftBoxCanvas"}}}});
        json slots = json::array();
        // Slots stand at x = 0, 20, 40, 60 and 80. Gift and car are each 2 wide, so a car placed
        // on one slot cannot reach its neighbour.
        for (int i = 0; i < 5; ++i) slots.push_back({{"name", "Slot " + std::to_string(i)}, {"position", {i * 20.0, 1, 0}}});
        // The car is two colliders, body and a bumper ahead of it: both touch a gift at once.
        json car = {{"name", "Car"}, {"tag", "Car"}, {"position", {0, 1, -50}},
                    {"components", json::array({{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                                {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 3}}}}}})},
                    {"children", json::array({{{"name", "Bumper"}, {"position", {0, 0, 1.8}},
                                               {"components", json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {2, 0.5, 0.5}}}}}})}}})}};
        scene = {{"objects", json::array({{{"name", "Gifts"}, {"components", json::array({{{"type", "GiftBOx"}, {"fields", {{"giftBox_", "Gift"}}}}})}, {"children", slots}},
                                          car})}};
    }
    ~GiftBoxTest() override { sky::KeyValueStore::setCurrent(nullptr); }

    // Writes the same scene on each call, so a second load brings back all five slots, and a gift
    // can be missing only because of what is in the store.
    void load() {
        engine.writeScene(58, "Free Roam", scene);
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(58));
        engine.frames(1);
    }
    void run(double seconds) { engine.frames((int)std::ceil(seconds * 60 - 1e-9)); }
    // A gift is recognised as a child of its slot that bears the slot's number, as in "Gifts/Slot
    // 1/1".
    bool gift(int slot) { return sky::GameObject::find("Gifts/Slot " + std::to_string(slot) + "/" + std::to_string(slot)) != nullptr; }
    // Places the car on the slot instead of driving it there, and clears its velocity so that
    // earlier motion doesn't carry it off. Three frames of one fixed step each let physics report
    // the contact; the car then goes back to z = -50, clear of the slots, for two more.
    void driveInto(int slot) {
        sky::GameObject* car = sky::GameObject::find("Car");
        car->transform().setPosition({slot * 20.0f, 1, 0});
        car->getComponent<sky::Rigidbody>()->setVelocity(glm::vec3(0));
        engine.frames(3, sky::Time::fixedDeltaTime());
        car->transform().setPosition({0, 1, -50});
        engine.frames(2, sky::Time::fixedDeltaTime());
    }

    skytest::TempDir data;
    std::unique_ptr<sky::KeyValueStore> store;
    skytest::EngineFixture engine;
    json scene;
};

TEST_F(GiftBoxTest, SlotsFillHalfASecondInExceptThoseAlreadyCollected) {
    // Stored before the load, so the slot already counts as collected when the gifts are handed
    // out.
    store->setInt("IsGiftCollected2", 1);
    load();
    // 24 frames here and 12 more below, with the one from load, make 25 and then 37, on either
    // side of the 30 that half a second takes.
    run(0.4);
    EXPECT_FALSE(gift(0)) << "not before half a second";
    run(0.2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gift(i), i != 2) << "slot " << i;
    // An empty slot proves more than a failed lookup, which would also miss a gift under another
    // name.
    EXPECT_EQ(sky::GameObject::find("Gifts/Slot 2")->transform().childCount(), 0u);
}

TEST_F(GiftBoxTest, AGiftPaysGemsOnceEvenWhenTwoCollidersTouchItAtOnce) {
    store->setInt("Coins", 100);
    store->setInt("Gems", 3);
    load();
    run(0.6);
    driveInto(1);
    // 3 stored gems plus the template's rewardCash of 5 make 8; a second payment would show as 13.
    EXPECT_EQ(store->getInt("Gems", 0), 8);
    EXPECT_EQ(store->getInt("Coins", 0), 100) << "gems, not coins";
    EXPECT_FLOAT_EQ(store->getFloat("CollectCrystal", 0), 1.0f);
    EXPECT_EQ(store->getInt("IsGiftCollected1", 0), 1);
    EXPECT_FALSE(gift(1));
    EXPECT_NE(sky::GameObject::find("GiftBoxCanvas(Clone)"), nullptr) << "the pick-up notice";
    run(1.35);
    EXPECT_EQ(sky::GameObject::find("GiftBoxCanvas(Clone)"), nullptr) << "gone after 1.3 s";
    driveInto(1);
    EXPECT_EQ(store->getInt("Gems", 0), 8) << "the empty slot pays nothing";
}

TEST_F(GiftBoxTest, ACollectedGiftStaysGoneAfterTheMapIsLoadedAgain) {
    load();
    run(0.6);
    driveInto(3);
    load();
    run(0.6);
    EXPECT_FALSE(gift(3));
    EXPECT_TRUE(gift(0) && gift(4));
    // No gems were stored at the start, so 5 is the single payment made before the second load.
    EXPECT_EQ(store->getInt("Gems", 0), 5);
}

}  // namespace
