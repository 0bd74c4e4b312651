// The steering wheel, repair and the fall reset, the follow camera, the pause panel and
// the desktop keys.
#include "game/career_support/CareerFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleRoot.h"
#include "engine/sdk/ads/HouseAds.h"
#include "game/camera/SmoothFollow.h"
#include "game/level/CanvasManager_.h"
#include "engine/vehicle/OrbitCamera.h"
#include "game/vehicle/MobileInput.h"
#include "game/vehicle/MobileInputGet.h"
#include "game/vehicle/PausePanel.h"
#include "game/vehicle/SteeringWheelWidget.h"
#include "game/vehicle/VehicleDebug.h"

namespace careertest {
namespace {

// These functions are static and need no level. The output is the angle divided by the maximum,
// rounded to hundredths: 134.6 / 270 is 0.4985 and becomes 0.5.
TEST(SteeringWheelOutput, AngleOverMaximumToTwoDecimalsHalvesToEven) {
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(135, 270), 0.5f);
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(134.6f, 270), 0.5f);
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(-270, 270), -1.0f);
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(0, 270), 0.0f);
    // 0.125 and 0.375 of the way: halves go to the even hundredth.
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(33.75f, 270), 0.12f);
    EXPECT_FLOAT_EQ(SteeringWheelWidget::outputFor(101.25f, 270), 0.38f);
    // Screen y grows downwards, so {0, -1} points up and gives 0. The angle has no sign: down and
    // to the left gives 135, not 225.
    EXPECT_NEAR(SteeringWheelWidget::angleFromUp({1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(SteeringWheelWidget::angleFromUp({0, -1}), 0.0f, 1e-4f);
    EXPECT_NEAR(SteeringWheelWidget::angleFromUp({-1, 1}), 135.0f, 1e-4f);
}

class VehiclePlayTest : public CareerTest {
protected:
    // The frame after the load lets the car and the HUD start up before a test touches them.
    void SetUp() override {
        returningPlayer();
        load(3);
        frames(1);
    }
    MobileInput& in() { return *sky::GameObject::findObjectOfType<MobileInput>(); }
};

TEST_F(VehiclePlayTest, TheWheelTurnsUnderTheFingerAndSpringsBack) {
    // The wheel belongs to the steering set, which has to be showing before the wheel can take a
    // press.
    in().SetControl("Steer");
    frames(1);
    sky::GameObject* wheelObject = hud("Steering Wheel");
    auto* wheel = wheelObject->getComponent<SteeringWheelWidget>();
    glm::vec2 c = wheelObject->getComponent<sky::RectTransform>()->screenCenter();
    // A press at the top, a drag round to the right: a quarter turn clockwise.
    sky::Ui::pointer(sky::Ui::PointerAction::Down, c.x, c.y - 100);
    frames(1);
    sky::Ui::pointer(sky::Ui::PointerAction::Drag, c.x + 100, c.y);
    frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.5f);
    // 90 of 270 degrees is 0.3333, which the wheel's output rounds to 0.33.
    EXPECT_NEAR(in().steer, 0.33f, 1e-4f);
    // The picture turns clockwise by the wheel angle, which is a negative z rotation: -90 reads
    // back as 270.
    EXPECT_NEAR(wheelObject->transform().localEulerAngles().z, 270.0f, 0.5f);
    // A finger inside the dead zone does not turn it.
    sky::Ui::pointer(sky::Ui::PointerAction::Drag, c.x + 3, c.y - 2);
    frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 90.0f, 0.5f);
    sky::Ui::pointer(sky::Ui::PointerAction::Up, c.x + 3, c.y - 2);
    // Let go at 50 degrees: 30, 10, then 0 on the following frames.
    wheel->wheelAngle = 50;
    frames(1);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 30.0f);
    frames(1);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 10.0f);
    // The wheel comes back by 20 degrees a frame. From 10 the last move stops at 0 and does not
    // overshoot to -10.
    frames(1);
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_FLOAT_EQ(in().steer, 0.0f);
}

TEST_F(VehiclePlayTest, ARepairLevelsAndLiftsTheCarAndCountsEveryTime) {
    sky::GameObject* c = car();
    // Tipped over in the air, clear of the ground.
    place({0, 6, 20});
    // The tilt is set after place, which takes a heading of its own and could otherwise overwrite
    // it.
    c->transform().setEulerAngles({40, 75, 120});
    // The height before the repair is the base for the lift of 1 checked below.
    glm::vec3 p = c->transform().position();
    c->getComponent<sky::VehicleDamage>()->applyDamage(0.8f, 1);
    in().RepairCarNoAds();
    steps(1);
    EXPECT_NEAR(c->transform().eulerAngles().x, 0.0f, 0.01f);
    EXPECT_NEAR(c->transform().eulerAngles().z, 0.0f, 0.01f);
    // Only pitch and roll are levelled. The heading of 75 stays, so the car still faces the way it
    // did.
    EXPECT_NEAR(c->transform().eulerAngles().y, 75.0f, 0.01f);
    EXPECT_NEAR(c->transform().position().y, p.y + 1.0f, 0.02f);
    EXPECT_LT(glm::length(c->getComponent<sky::Rigidbody>()->velocity()), 1e-4f);
    EXPECT_EQ(c->getComponent<sky::VehicleDamage>()->damage(), 0.0f);
    EXPECT_FLOAT_EQ(store->getFloat("CarRepaired", 0), 1.0f);
    in().RepairCar();  // the one with an advert counts the same
    steps(1);
    EXPECT_FLOAT_EQ(store->getFloat("CarRepaired", 0), 2.0f);
}

TEST_F(VehiclePlayTest, ACarBelowTheFallLimitIsResetAndTurnedOneStepLater) {
    sky::GameObject* c = car();
    auto* debug = c->getComponent<VehicleDebug>();
    // Over open sky, away from the fail zone.
    place({500, -12, 500}, 130);
    frames(1);
    // The frame alone puts the car back at its spawn position. Heading and velocity are checked
    // only after the physics step that follows.
    EXPECT_LT(glm::length(c->transform().position() - debug->spawnPos), 0.05f);
    steps(1);
    // spawnRot is a direction and not a set of angles, so it is normalized and compared with the
    // car's forward vector.
    EXPECT_LT(glm::length(c->transform().forward() - glm::normalize(debug->spawnRot)), 1e-3f);
    EXPECT_LT(glm::length(c->getComponent<sky::Rigidbody>()->velocity()), 1e-3f);
}

TEST_F(VehiclePlayTest, TheFollowCameraStaysPutWithoutAPivotAndFollowsOne) {
    sky::GameObject* camera = object("Main Camera");
    auto* follow = camera->getComponent<SmoothFollow>();
    follow->setEnabled(true);
    // The follow camera finds its pivot by tag, so removing the tag is as good as having no pivot
    // on the car.
    car()->findDescendant("CameraPivot")->setTag("Untagged");
    glm::vec3 p = camera->transform().position();
    // The orbit camera sits on the same object and would move it, which would spoil the check that
    // the camera stays put.
    camera->getComponent<sky::OrbitCamera>()->setEnabled(false);
    steps(5);
    EXPECT_EQ(camera->transform().position(), p);
    EXPECT_FALSE(follow->target);

    car()->findDescendant("CameraPivot")->setTag("CameraPivot");
    // The camera approaches its place smoothly, so it gets 300 steps to settle before distance and
    // height are measured.
    for (int i = 0; i < 300; ++i) steps(1);
    ASSERT_TRUE(follow->target);
    glm::vec3 t = follow->target->position();
    glm::vec3 offset = camera->transform().position() - t;
    // The distance is measured on the ground plane only, with y left out, because the height is a
    // separate setting checked on the next line.
    EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), follow->distance, 0.05f);
    EXPECT_NEAR(offset.y, follow->height, 0.05f);
    EXPECT_LT(glm::dot(glm::normalize(offset), follow->target->forward()), 0.0f) << "behind the car";
}

TEST_F(VehiclePlayTest, RestartingFromThePanelCountsAndTheNewLevelIsNotPaused) {
    // The second round shows that the count carries over from one load of the level to the next.
    for (int i = 1; i <= 2; ++i) {
        in().Pause();
        ASSERT_TRUE(sky::Ui::click(*hud("Pause Panel")->findDescendant("Restart Button")));
        // The restart was asked for while time stood still. The frames let the new level come up,
        // and the HUD objects are looked up again by name because the level was reloaded.
        frames(2);
        EXPECT_FLOAT_EQ(store->getFloat("LevelRestarted", 0), (float)i);
        EXPECT_EQ(sky::Time::timeScale(), 1.0f);
        EXPECT_FALSE(active(hud("Pause Panel")));
        EXPECT_TRUE(active(hud("HUD")));
    }
}

TEST_F(VehiclePlayTest, ThePanelShowsNoAbortButtonWithoutAMissionAndOpensTheSettings) {
    in().Pause();
    EXPECT_FALSE(active(hud("Abort Mission Button")));
    ASSERT_TRUE(sky::Ui::click(*hud("Settings Button")));
    EXPECT_TRUE(active(hud("Settings Panel")));
    ASSERT_TRUE(sky::Ui::click(*hud("Settings Panel")->findDescendant("Tilt")));
    // The settings panel's choice reaches the car that is being driven, without a new level load.
    EXPECT_TRUE(car()->getComponent<MobileInputGet>()->useAccelerometer);
    ASSERT_TRUE(sky::Ui::click(*hud("Settings Panel")->findDescendant("Back Button")));
    EXPECT_FALSE(active(hud("Settings Panel")));
    // Going back from the settings returns to the pause panel, so time must still be frozen.
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    sky::GameObject* mission = sky::createGameObject("Mission Course");
    // The panel takes an object with this tag as a sign that a mission is running. It is already
    // open here, so MissionStatus is called by hand to check again.
    mission->setTag("LevelManager");
    hud("Pause Panel")->getComponent<PausePanel>()->MissionStatus();
    EXPECT_TRUE(active(hud("Abort Mission Button")));
}

// The controls and the panel reach the level's HUD controller through their handles: a
// pause asks it for an interstitial, and an aborted mission hides the HUD's read-outs.
TEST_F(VehiclePlayTest, TheControlsAndThePanelReachThisLevelsHud) {
    startAds();
    ASSERT_TRUE(waitForVideo());
    CanvasManager_* controller = CanvasManager_::instance.get();
    ASSERT_TRUE(controller);
    EXPECT_EQ(in().canvasManager.get(), controller);
    // The count is taken beforehand and compared as a difference, so interstitials shown earlier
    // do not matter.
    int shows = sky::HouseAds::counters().interstitialShows;
    in().Pause();
    EXPECT_EQ(sky::HouseAds::counters().interstitialShows, shows + 1);

    frames(1);  // the panel takes the HUD on its first frame
    PausePanel* panel = hud("Pause Panel")->getComponent<PausePanel>();
    EXPECT_EQ(panel->canvasManager.get(), controller);
    sky::GameObject* course = sky::createGameObject("Mission Course");
    panel->missionManager = course->addComponent<MobileInputGet>();  // any component stands in
    sky::GameObject* timer = sky::createGameObject("Timer");
    // A plain object takes the place of the timer read-out, so the test can see that AbortMission
    // fetches it through the controller and hides it.
    controller->timer_Canvas = timer;
    panel->AbortMission();
    EXPECT_EQ(panel->timerobj.get(), timer);
    EXPECT_FALSE(timer->activeSelf());
}

TEST_F(VehiclePlayTest, HomeFromThePanelLeavesUnfrozen) {
    in().Pause();
    sky::Log::clear();
    ASSERT_TRUE(sky::Ui::click(*hud("Pause Panel")->findDescendant("Home Button")));
    // No frame runs after the click, so leaving by Home has to restore the time scale at once.
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

TEST_F(VehiclePlayTest, TheKeyboardDrivesThroughTheTouchControls) {
    sky::Input::setKey("w", true);
    // A held key builds up its value over several frames and falls back after release, which is
    // why the pedal and steering checks wait 20 and 30 frames. The handbrake and boost keys act
    // within one frame.
    frames(20);
    EXPECT_GT(in().accel, 0.5f);
    sky::Input::setKey("w", false);
    frames(30);
    EXPECT_EQ(in().accel, 0.0f);
    sky::Input::setKey("left", true);
    frames(20);
    EXPECT_LT(in().steer, -0.5f);
    sky::Input::setKey("left", false);
    frames(30);
    EXPECT_EQ(in().steer, 0.0f);
    sky::Input::setKey("space", true);
    frames(1);
    EXPECT_EQ(in().ebrake, 1.0f);
    sky::Input::setKey("space", false);
    sky::Input::setKey("left shift", true);
    frames(1);
    EXPECT_EQ(in().ebrake, 0.0f);
    EXPECT_TRUE(in().boost);
    sky::Input::setKey("left shift", false);
    frames(1);
    EXPECT_FALSE(in().boost);
    // Letting go of the boost key also clears the accelerator, just as releasing the boost button
    // does.
    EXPECT_EQ(in().accel, 0.0f);
    // Touch controls still work while no key is held.
    in().SetAccel(1);
    // Several frames pass to show that an idle keyboard does not write its own zero over the touch
    // value.
    frames(5);
    EXPECT_EQ(in().accel, 1.0f);
}

TEST_F(VehiclePlayTest, EscapePausesAndResumesAndEnterPressesThePopupButton) {
    // The key is down for one frame and up for the next, so a second tap of the same key counts as
    // a new press.
    auto tap = [&](const char* key) {
        sky::Input::setKey(key, true);
        frames(1);
        sky::Input::setKey(key, false);
        frames(1);
    };
    tap("escape");
    EXPECT_TRUE(active(hud("Pause Panel")));
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    tap("escape");
    EXPECT_FALSE(active(hud("Pause Panel")));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    tap("c");
    EXPECT_EQ(store->getInt("cam_Option", 0), 2);
    // With a checkpoint counted, ResumeLevel puts up the offer to continue, which the next escape
    // declines.
    GameManager::checkPointCount = 1;
    gm().ResumeLevel();
    tap("escape");  // back on the offer declines it
    EXPECT_TRUE(active(hud("Level Failed")));
    tap("return");
    // The restart needs these frames to replace the failed level before the panel is looked up
    // again.
    frames(2);
    EXPECT_FALSE(active(hud("Level Failed"))) << "Enter restarted the level";
}

}  // namespace
}  // namespace careertest
