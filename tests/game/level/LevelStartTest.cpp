// A career level scene from its creation: the welcome variant, the mode numbers, the
// world set-up and the car at the spawn point.
#include "game/career_support/CareerFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/level/CanvasManager_.h"
#include "game/level/CheckPoint.h"
#include "game/level/CheckpointManager.h"
#include "game/level/EndPoint.h"
#include "game/level/LevelStatus.h"
#include "game/vehicle/VehicleMenu.h"

namespace careertest {
namespace {

// Checks the state a career scene is in right after loading, before anyone drives. The store
// decides the variant: an untouched one gives the frozen welcome level, while returningPlayer()
// gives a level that runs at once with its mode's numbers. The tests therefore prepare the store
// first, load second, and then compare the manager, HUD, car and checkpoint list with the scene's
// own objects and settings. Restarts and the hand-built scenes go through the same loading path.
class LevelStartTest : public CareerTest {};

TEST_F(LevelStartTest, AFreshInstallWaitsFrozenBehindTheWelcomePanel) {
    load(2);
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm().isWelcomeLevel);
    EXPECT_TRUE(active(hud("Welcome")));
    // The stripped HUD of the first run: no pause, repair without an advert.
    EXPECT_FALSE(active(hud("Pause Button")));
    EXPECT_FALSE(active(hud("Repair Button")));
    EXPECT_TRUE(active(hud("Repair Button No Ads")));
    // The car is there, frozen with the level.
    ASSERT_TRUE(car());
    // The position is compared across a second of run() with the time scale at 0, so a car that
    // still fell or rolled behind the panel would show up here.
    glm::vec3 before = car()->transform().position();
    run(1);
    EXPECT_LT(glm::length(car()->transform().position() - before), 1e-4f);

    gm().WelcomeLevelStart();
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FALSE(active(hud("Welcome")));
    run(1);
    EXPECT_TRUE(gm().car_.get() == car());
}

TEST_F(LevelStartTest, AReturningPlayerStartsDrivingWithTheModeNumbers) {
    returningPlayer("Ramp", 30);
    // The checkpoint count is static and gravity belongs to the whole physics world, so both can
    // carry over from an earlier level. They are spoiled on purpose before the load, to prove that
    // starting a level resets them.
    GameManager::checkPointCount = 7;
    sky::Physics::setGravity({0, 5, 0});
    load(28);
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm().isWelcomeLevel);
    EXPECT_EQ(gm().modeName, "Ramp");
    // The mode value is the number of levels ahead of the mode and the limit is its last global
    // level: Ramp follows the 25 Classic levels and ends at 35.
    EXPECT_EQ(gm().modeValue, 25);
    EXPECT_EQ(gm().modeLimit, 35);
    EXPECT_EQ(GameManager::checkPointCount, 0);
    EXPECT_EQ(sky::Physics::gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_FALSE(active(hud("Welcome")));
    EXPECT_FALSE(active(hud("Level Complete")));
    EXPECT_TRUE(active(hud("Pause Button")));
    EXPECT_TRUE(active(hud("Repair Button")));
    EXPECT_FALSE(active(hud("Repair Button No Ads")));
}

TEST_F(LevelStartTest, TheCarStartsAtTheSpawnPointAndTheListsAreTheLevels) {
    returningPlayer();
    load(3);
    sky::GameObject* spawn = object("spawn point Main");
    ASSERT_TRUE(spawn);
    EXPECT_EQ(gm().spawnPoint.get(), &spawn->transform());
    EXPECT_EQ(gm().vehicleMenu_->spawnPos.get(), &spawn->transform());
    ASSERT_TRUE(car());
    // The tolerance leaves the car room to settle on its wheels; an exact match would be too
    // strict for a simulated body.
    EXPECT_LT(glm::length(car()->transform().position() - spawn->transform().position()), 0.2f);
    EXPECT_EQ(CanvasManager_::instance.get(), sky::GameObject::findObjectOfType<CanvasManager_>());

    // The sky is one of the level's own, picked at random.
    const auto& names = sky::SceneManager::activeScene().settings()["skies"];
    ASSERT_TRUE(names.is_array());
    ASSERT_TRUE(sky::RenderSettings::skybox());
    bool listed = false;
    // The choice is random, so the test can only ask that the sky's name is among those listed in
    // the scene, not which one it is.
    for (const auto& n : names) listed |= n.get<std::string>() == sky::RenderSettings::skybox()->resourceName();
    EXPECT_TRUE(listed) << sky::RenderSettings::skybox()->resourceName();

    // One gate per list entry, placed as the entry.
    auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
    ASSERT_TRUE(list);
    frames(1);
    auto gates = sky::GameObject::findObjectsOfType<CheckPoint>();
    // The sizes must agree before the first gate is read below, and the index there relies on
    // gates being found in the order of the list.
    ASSERT_EQ(gates.size(), list->Checkpoints.size());
    EXPECT_GE(gates.size(), 2u);
    EXPECT_LT(glm::length(gates[0]->transform().position() - list->Checkpoints[0]->position()), 1e-3f);
}

TEST_F(LevelStartTest, ARestartBuildsAFreshLevelWithItsOwnHud) {
    returningPlayer();
    load(3);
    // Only the id is kept, not the pointer, because the restart replaces the object it belongs to.
    uint64_t first = CanvasManager_::instance->instanceId();
    sky::SceneManager::loadScene(3);
    frames(2);
    ASSERT_TRUE(CanvasManager_::instance);
    EXPECT_NE(CanvasManager_::instance->instanceId(), first);
    EXPECT_TRUE(CanvasManager_::instance->gameObject().activeInHierarchy());
    // Exactly one manager and one car must be left; a second one would mean that the old level
    // outlived the reload.
    EXPECT_EQ(sky::GameObject::findObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(sky::GameObject::findGameObjectsWithTag("Car").size(), 1u);
}

TEST_F(LevelStartTest, EveryHandBuiltCareerSceneHasWhatTheLevelNeeds) {
    returningPlayer();
    // Index 2 is the first-run level; the others are the first level of each mode, two above its
    // global number: 1, 26, 36 and 46.
    for (int index : {2, 3, 28, 38, 48}) {
        SCOPED_TRACE(index);
        load(index);
        EXPECT_TRUE(object("spawn point Main"));
        EXPECT_TRUE(object("Directional light"));
        EXPECT_TRUE(sky::GameObject::findObjectOfType<EndPoint>());
        EXPECT_TRUE(sky::GameObject::findObjectOfType<LevelStatus>());
        auto* list = sky::GameObject::findObjectOfType<CheckpointManager>();
        ASSERT_TRUE(list);
        EXPECT_GE(list->Checkpoints.size(), 1u);
        EXPECT_GE(sky::SceneManager::activeScene().settings()["skies"].size(), 2u);
        ASSERT_TRUE(car());
        // The car stands on the start platform and stays there.
        run(1);
        // Only the height is compared: a missing or misplaced platform would let the car drop well
        // over 0.3 m within the second.
        EXPECT_NEAR(car()->transform().position().y, object("spawn point Main")->transform().position().y, 0.3f);
    }
}

}  // namespace
}  // namespace careertest
