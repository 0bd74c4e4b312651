// The shipped menu scene: what it sets up when it opens, its registered instance, the
// video rewards, the camera hand-over and the orbit controller.
#include <set>
#include <string>

#include "FrontendFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MouseOrbit.h"

using namespace stunts;

namespace fetest {
namespace {

// Opens the shipped menu directly at build index 1, without the splash. The accessors look their
// component up on each call, because several tests load the scene again and a kept reference would
// then point into the old one.
class MenuTest : public FrontendTest {
protected:
    void SetUp() override {
        useShippedAssets();
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
        frames(1);
    }
    MainMenu& menu() { return *object("Main Menu").getComponent<MainMenu>(); }
    CarSelection& cars() { return *object("Main Menu").getComponent<CarSelection>(); }
    MouseOrbit& orbit() { return *object("Camera Rig").getComponent<MouseOrbit>(); }
    std::string coinsLabel() { return object("Main Menu/Top Bar/Coins/Coins Text").getComponent<sky::Text>()->text; }
};

TEST_F(MenuTest, OpeningTheMenuRestoresGravityAndSetsItsSky) {
    // SetUp has already opened the menu once, so gravity is spoiled here and the scene loaded a
    // second time. No frame runs before the checks: the menu must restore gravity during the load
    // itself.
    sky::Physics::setGravity({0, 4, 0});  // a gravity zone of the last level
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    EXPECT_EQ(sky::Physics::gravity(), glm::vec3(0, -9.81f, 0));
    ASSERT_TRUE(sky::RenderSettings::skybox());
    EXPECT_EQ(sky::RenderSettings::skybox()->resourceName(), "Menu/Menu Sky");
    EXPECT_EQ(store->getInt("Quality", -1), 2);
}

TEST_F(MenuTest, TheFirstLiveMenuIsTheInstance) {
    MainMenu* first = &menu();
    EXPECT_EQ(MainMenu::instance.get(), first);
    sky::GameObject* second = sky::createGameObject("Second Menu");
    second->addComponent<MainMenu>();
    // A second live menu must not displace the first, even though its component was created later.
    EXPECT_EQ(MainMenu::instance.get(), first);
    // The next visit's menu takes over once the old one is gone.
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    EXPECT_NE(MainMenu::instance.get(), nullptr);
    EXPECT_EQ(MainMenu::instance.get(), &menu());
}

TEST_F(MenuTest, VideoRewardsPayExactlyOnceEachAndRefreshTheLabel) {
    // Writing to the store doesn't touch the label, hence the explicit UpdateCoins. The reward
    // calls refresh it themselves: 120 + 5000 gives 5120.
    store->setInt("Coins", 120);
    menu().UpdateCoins();
    EXPECT_EQ(coinsLabel(), "120");
    menu().AdReward_Coins();
    EXPECT_EQ(store->getInt("Coins", 0), 5120);
    EXPECT_EQ(coinsLabel(), "5120");
    menu().AdReward_Gem();
    EXPECT_EQ(store->getInt("Gems", 0), 1);
    EXPECT_EQ(store->getInt("Coins", 0), 5120);
    EXPECT_EQ(coinsLabel(), "5120");  // gems are not on the label
}

// With no video to show (no ads object at all) the offer stays up and says so.
TEST_F(MenuTest, WithoutTheAdsObjectTheOffersSayThereIsNoVideo) {
    // The first call opens the offer and the second accepts it. With no ads object the panel must
    // stay open with its notice showing, and no gem may be paid.
    menu().WatchVideoGem();
    menu().WatchVideoGemYes();
    EXPECT_TRUE(sky::Log::contains("No video available right now (Main Menu/Watch Video Gem)"));
    EXPECT_TRUE(object("Main Menu/Watch Video Gem").activeSelf());
    EXPECT_TRUE(object("Main Menu/Watch Video Gem/No Video Notice").activeSelf());
    menu().ShowInterstitial();
    EXPECT_TRUE(sky::Log::contains("Adsmanager is Null"));
    EXPECT_EQ(store->getInt("Gems", 0), 0);
}

TEST_F(MenuTest, ButtonsPlayTheClick) {
    auto* click = object("Main Menu").getComponent<sky::AudioSource>();
    EXPECT_FALSE(click->isPlaying());
    menu().QuitPanel();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(object("Main Menu/Quit Panel").activeSelf());
}

// The orbit controller starts about 1.5 s after Play: it is still off after 87 frames and on after
// 93. Going back during the glide must cancel the pending hand-over, or the orbit would switch
// itself on in a menu the player has already returned to.
TEST_F(MenuTest, TheOrbitTakesOverAfterTheGlideUnlessThePlayerLeftFirst) {
    EXPECT_FALSE(orbit().enabled());
    menu().Play();
    run(1.45);
    EXPECT_FALSE(orbit().enabled());
    run(0.1);
    EXPECT_TRUE(orbit().enabled());
    EXPECT_FALSE(cars().startAnim);
    pressBack();
    EXPECT_FALSE(orbit().enabled());

    menu().Play();
    run(0.5);
    pressBack();
    // Two seconds run well past the moment at which the cancelled hand-over would have come.
    run(2);
    EXPECT_FALSE(orbit().enabled());
    EXPECT_TRUE(cars().startAnim);
}

TEST_F(MenuTest, TheWheelZoomsAndAMoveToAnotherCarSwingsOnItsOwn) {
    menu().Play();
    run(1.6);
    ASSERT_TRUE(orbit().enabled());
    EXPECT_FLOAT_EQ(orbit().distance, 9.0f);
    // Two units of scroll move the camera from 9 to 10, so one unit is worth 0.5 of distance.
    sky::Input::addScroll(2);
    frames(1);
    EXPECT_FLOAT_EQ(orbit().distance, 10.0f);

    sky::Transform& target = object("Showroom/Orbit Target").transform();
    orbit().MoveToNextCar(&target);
    // Position and yaw are taken before the next frame, since the move starts changing them there.
    glm::vec3 from = orbit().initPos;
    float yaw = orbit().x;
    frames(1);
    // While the move lasts, the yaw grows by xSpeed in a frame without any input.
    EXPECT_FLOAT_EQ(orbit().x, yaw + orbit().xSpeed);
    run(0.5);
    // CamMoveSpeed is the progress of the blend here: once it reaches 1 the move is over, and the
    // yaw must hold still over the next three frames.
    EXPECT_GE(orbit().CamMoveSpeed, 1.0f);
    float settled = orbit().x;
    frames(3);
    EXPECT_FLOAT_EQ(orbit().x, settled);  // the move is over: no more swinging
    glm::vec3 at = object("Camera Rig").transform().position();
    // The blend takes its last step just short of 1: nearly there, not quite.
    EXPECT_NEAR(glm::length(at - target.position()), 10.0f, 0.5f);
    EXPECT_GT(glm::length(at - from), 0.0f);
}

TEST_F(MenuTest, AStoredCarBeyondTheShowroomShowsTheNearestOne) {
    // The stored choice is read when the menu opens, so it has to be written before the scene is
    // loaded again.
    store->setInt("CarSelected", 40);
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(1));
    frames(1);
    // Both fields hold the index of the car on show, not the number of cars: 40 is brought back to
    // 5.
    EXPECT_EQ(cars().count, 5);
    EXPECT_EQ(cars().lastCar, 5);
    EXPECT_TRUE(object("Showroom/Car 5").activeSelf());
    EXPECT_TRUE(sky::Log::contains("car 40 is not in the showroom; showing the nearest"));
}

TEST_F(MenuTest, ACarOfAnUnknownCurrencyIsNeverSold) {
    // Changes only the loaded copy of the car list; selecting the car again makes the menu judge
    // the new currency.
    cars().vehicleModel[1].type = "Credits";
    store->setInt("Coins", 1000000);
    cars().SelectCarButton(1);
    EXPECT_FALSE(object("Main Menu/Car Selection/Buy").getComponent<sky::Button>()->interactable);
    // Called past the disabled button, so the purchase itself must refuse: no coins are taken and
    // no ownership key is written.
    cars().BuyButtonPressed();
    EXPECT_EQ(store->getInt("Coins", 0), 1000000);
    EXPECT_FALSE(store->hasKey("Car1"));
    EXPECT_TRUE(sky::Log::contains("has no known currency \"Credits\""));
}

// The content the menu is built from: the panels hold the numbered buttons of their mode,
// the showroom cars cover both currencies.
TEST_F(MenuTest, TheLevelPanelsAndTheShowroomAreComplete) {
    const struct {
        const char* panel;
        int first, last;
    } panels[] = {{"Classic Levels", 1, 25}, {"Ramp Levels", 26, 35}, {"Survival Levels", 36, 45}, {"Gravity Levels", 46, 55}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        sky::GameObject& panel = object(std::string("Main Menu/") + p.panel);
        int buttons = 0;
        for (size_t i = 0; i < panel.childCount(); ++i) {
            sky::GameObject* b = panel.child(i);
            // A panel may hold other children, so only those with a LevelSelection are counted.
            if (!b->getComponent<LevelSelection>()) continue;
            int n = 0;
            ASSERT_TRUE(b->getComponent<LevelSelection>()->levelNumber(n));
            // Demands an unbroken run in child order: the third button of the Ramp panel has to be
            // 26 + 2 = 28. The count after the loop then catches a panel that ends too early.
            EXPECT_EQ(n, p.first + buttons);
            // The same child order that the level button tests build by hand: face first, lock
            // second.
            EXPECT_EQ(b->child(0)->name(), "Face");
            EXPECT_EQ(b->child(1)->name(), "Lock");
            ++buttons;
        }
        EXPECT_EQ(buttons, p.last - p.first + 1);
    }
    const auto& list = cars().vehicleModel;
    ASSERT_GE(list.size(), 6u);
    std::set<std::string> currencies;
    std::set<int> prices;
    for (const Vehicle& v : list) {
        currencies.insert(v.type);
        prices.insert(v.vehiclePrice);
        EXPECT_TRUE(v.vehicle);
    }
    // The comparison is exact, including case, so a car marked "Gems" would fail here.
    EXPECT_EQ(currencies, (std::set<std::string>{"Coin", "gems"}));
    // A set drops duplicates, so the sizes match only when no two cars share a price.
    EXPECT_EQ(prices.size(), list.size());
}

}  // namespace
}  // namespace fetest
