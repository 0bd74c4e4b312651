// The touch controls: pedal values, the three control sets and their highlights, tilt
// steering, pause and the camera slider.
#include "game/career_support/CareerFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/OrbitCamera.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/SmoothFollow.h"
#include "game/vehicle/BasicCameraInput.h"
#include "game/vehicle/MobileInput.h"
#include "game/vehicle/MobileInputGet.h"
#include "game/vehicle/VehicleMenu.h"
#include "engine/ui/RectTransform.h"

namespace careertest {
namespace {

// Every test here starts as a returning player in scene 3 with one frame already run. The helpers
// look their objects up on each call, so they still work after a test loads the scene again.
class TouchControlsTest : public CareerTest {
protected:
    void SetUp() override {
        returningPlayer();
        load(3);
        frames(1);
    }
    MobileInput& in() { return *sky::GameObject::findObjectOfType<MobileInput>(); }
    sky::VehicleRoot& root() { return *car()->getComponent<sky::VehicleRoot>(); }
    // The highlight is the alpha of the Image on the button's first child, so the order of the
    // button's children in the scene matters.
    float highlight(const char* button) { return hud(button)->child(0)->getComponent<sky::Image>()->color.a; }
};

TEST_F(TouchControlsTest, PedalsAreClampedAndReachTheCarOnTheNextPhysicsStep) {
    // The first three values lie outside their ranges: pedals run from 0 to 1 and steering from -1
    // to 1, so 3 becomes 1, -1 becomes 0 and -4 becomes -1. The 0.5 is in range and reaches the
    // car unchanged.
    in().SetAccel(3);
    in().SetBrake(-1);
    in().SetSteer(-4);
    in().SetEbrake(0.5f);
    EXPECT_EQ(in().accel, 1.0f);
    EXPECT_EQ(in().brake, 0.0f);
    EXPECT_EQ(in().steer, -1.0f);
    // The setters change only MobileInput at first. The car's own input still reads 0 until a
    // physics step carries the values over.
    EXPECT_EQ(root().accelInput, 0.0f);
    steps(1);
    EXPECT_EQ(root().accelInput, 1.0f);
    EXPECT_EQ(root().steerInput, -1.0f);
    EXPECT_EQ(root().ebrakeInput, 0.5f);
}

TEST_F(TouchControlsTest, LettingGoOfBoostLetsGoOfTheAcceleratorToo) {
    in().SetAccel(1);
    in().SetBoost(true);
    EXPECT_TRUE(in().boost);
    // Switching boost on leaves the accelerator at 1, so the 0 further down comes from the release
    // of boost alone.
    EXPECT_EQ(in().accel, 1.0f);
    in().SetBoost(false);
    EXPECT_FALSE(in().boost);
    EXPECT_EQ(in().accel, 0.0f) << "even with the accelerator still held";
}

TEST_F(TouchControlsTest, TheHudPedalsDriveThroughPressAndRelease) {
    sky::GameObject* gas = hud("Button Controls")->findChild("Accelerator");
    glm::vec2 lo, hi;
    gas->getComponent<sky::RectTransform>()->screenRect(lo, hi);
    // Pressing the middle of the pedal's screen rectangle keeps the test independent of where the
    // layout puts it.
    glm::vec2 c = (lo + hi) * 0.5f;
    sky::Ui::pointer(sky::Ui::PointerAction::Down, c.x, c.y);
    frames(1);
    EXPECT_EQ(in().accel, 1.0f);
    sky::Ui::pointer(sky::Ui::PointerAction::Drag, c.x + 400, c.y);
    sky::Ui::pointer(sky::Ui::PointerAction::Up, c.x + 400, c.y);
    frames(1);
    EXPECT_EQ(in().accel, 0.0f) << "a release off the pedal still lets go";
}

TEST_F(TouchControlsTest, InputResetterPutsEveryControlToRest) {
    in().SetAccel(1);
    in().SetBrake(1);
    in().SetSteer(1);
    in().SetEbrake(1);
    in().SetBoost(true);
    // This goes straight to the car, past MobileInput. No physics step runs in this test, so the
    // zero checked below must be written by InputResetter itself.
    root().steerInput = 0.7f;
    in().InputResetter();
    EXPECT_EQ(in().accel + in().brake + in().steer + in().ebrake, 0.0f);
    EXPECT_FALSE(in().boost);
    EXPECT_EQ(root().steerInput, 0.0f);
}

TEST_F(TouchControlsTest, EachModeShowsItsSetHighlightsItsButtonAndIsStored) {
    struct Case {
        const char* mode;
        const char* shown;
        const char* button;
        bool tilt;
    };
    // Button comes last on purpose: its set is the one still showing when the unknown mode is
    // tried after the loop.
    for (Case c : {Case{"Tilt", "Tilt Controls", "Tilt Mode", true}, Case{"Steer", "Steer Controls", "Steer Mode", false},
                   Case{"Button", "Button Controls", "Button Mode", false}}) {
        SCOPED_TRACE(c.mode);
        in().SetControl(c.mode);
        for (const char* set : {"Tilt Controls", "Steer Controls", "Button Controls"})
            EXPECT_EQ(active(hud(set)), std::string(set) == c.shown) << set;
        // The chosen mode's button is fully opaque and the other two are dimmed to 0.6.
        for (const char* b : {"Tilt Mode", "Steer Mode", "Button Mode"})
            EXPECT_FLOAT_EQ(highlight(b), std::string(b) == c.button ? 1.0f : 0.6f) << b;
        EXPECT_EQ(in()._Accelerometer, c.tilt);
        EXPECT_EQ(store->getString("GameMode", ""), c.mode);
    }
    // Any other text is stored but changes nothing on screen.
    in().SetControl("Joystick");
    EXPECT_TRUE(active(hud("Button Controls")));
    EXPECT_EQ(store->getString("GameMode", ""), "Joystick");
}

TEST_F(TouchControlsTest, TheStoredModeIsTheOneTheNextLevelStartsIn) {
    store->setString("GameMode", "Steer");
    // SetUp loaded the level before the mode was stored, so it takes a second load for the level
    // to start in Steer.
    load(3);
    frames(1);
    EXPECT_TRUE(active(hud("Steer Controls")));
    EXPECT_FALSE(active(hud("Button Controls")));
    EXPECT_FLOAT_EQ(highlight("Steer Mode"), 1.0f);
    EXPECT_FALSE(car()->getComponent<MobileInputGet>()->useAccelerometer);
}

TEST_F(TouchControlsTest, TiltSteersFromTheAccelerometer) {
    store->setString("GameMode", "Tilt");
    load(3);
    frames(1);
    ASSERT_TRUE(car()->getComponent<MobileInputGet>()->useAccelerometer);
    sky::Input::setAcceleration({0.3f, 0, -0.95f});
    steps(2);  // the first step also sees the change from rest
    EXPECT_NEAR(root().steerInput, 0.3f, 1e-5f);
    // The reading rises by 0.05, so this step steers by 0.35 + 0.05 * 10 = 0.85. On the next step
    // the change is 0 and plain 0.35 is left.
    sky::Input::setAcceleration({0.35f, 0, -0.95f});
    steps(1);
    EXPECT_NEAR(root().steerInput, 0.35f + 0.05f * 10, 1e-4f) << "a sudden change counts ten times for a step";
    steps(1);
    EXPECT_NEAR(root().steerInput, 0.35f, 1e-5f);
}

TEST_F(TouchControlsTest, ChangingToTiltInThePausePanelTakesEffectAtOnceButTheHudButtonWaitsForTheNextLevel) {
    auto* reader = car()->getComponent<MobileInputGet>();
    sky::Input::setAcceleration({-0.4f, 0, -0.9f});
    // SetControl stores the mode and swaps the control sets but leaves the reader's flag alone, so
    // the tilt of -0.4 has no effect over the three steps.
    in().SetControl("Tilt");
    steps(3);
    EXPECT_FALSE(reader->useAccelerometer);
    EXPECT_NEAR(root().steerInput, 0.0f, 1e-5f);
    in().PausePanelControl("Tilt");
    EXPECT_TRUE(reader->useAccelerometer);
    steps(1);
    // Plain -0.4 shows that the tilt had settled by now. If the change from rest still counted,
    // ten times that change would be added.
    EXPECT_NEAR(root().steerInput, -0.4f, 1e-5f);
    in().PausePanelControl("Button");
    EXPECT_FALSE(reader->useAccelerometer);
}

TEST_F(TouchControlsTest, PauseFreezesAndHidesTheHudResumeLeavesTimeAtExactlyOne) {
    ASSERT_TRUE(sky::Ui::click(*hud("Pause Button")));
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(active(hud("Pause Panel")));
    EXPECT_FALSE(active(hud("HUD")));
    glm::vec3 p = car()->transform().position();
    // The car must not move at all while time is frozen, so the positions are compared exactly.
    run(1);
    EXPECT_EQ(car()->transform().position(), p);
    ASSERT_TRUE(sky::Ui::click(*hud("Resume Button")));
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FALSE(active(hud("Pause Panel")));
    EXPECT_TRUE(active(hud("HUD")));
}

TEST_F(TouchControlsTest, TheCameraSliderDrivesTheOrbitCameraWithAnAsymmetricBand) {
    auto* orbit = object("Main Camera")->getComponent<sky::OrbitCamera>();
    auto* slider = hud("Slider")->getComponent<sky::Slider>();
    struct Case {
        float value, x, y;
    };
    // The resting band is not centred on zero: 0.0 and 0.2 give no turn, while -0.1 already does.
    // Outside it, y is 1 minus the value for -0.1, 0.3 and 1.0, giving 1.1, 0.7 and 0. The row for
    // -0.5 differs, with x at 1 and y at 0.5.
    for (Case c : {Case{-0.5f, 1, 0.5f}, Case{-0.1f, -1, 1.1f}, Case{0.0f, 0, 0}, Case{0.2f, 0, 0}, Case{0.3f, -1, 0.7f},
                   Case{1.0f, -1, 0}}) {
        SCOPED_TRACE(c.value);
        slider->setValue(c.value);  // the slider calls CamSlider
        EXPECT_FLOAT_EQ(orbit->xInput, c.x);
        EXPECT_NEAR(orbit->yInput, c.y, 1e-5f);
    }
}

TEST_F(TouchControlsTest, InTheFollowStyleTheSliderTurnsTheFollowedPivot) {
    auto* menuCam = object("Main Camera");
    store->setInt("cam_Option", 1);
    sky::GameObject::findObjectOfType<VehicleMenu>()->SwitchCamera(1);  // to style 2
    // The follow camera picks up its pivot while stepping, and the checks below dereference that
    // target.
    steps(1);
    auto* follow = menuCam->getComponent<SmoothFollow>();
    ASSERT_TRUE(follow->target);
    auto* input = menuCam->getComponent<BasicCameraInput>();
    input->CameraControl(0.2f);
    // The yaw is fifty times the value and replaces the previous one: 0.2 gives 10 degrees, and
    // -0.5 gives -25, which reads back as 335. A value as small as 0.05 gives 0 instead of 2.5, so
    // it counts as centred.
    EXPECT_NEAR(follow->target->localEulerAngles().y, 10.0f, 1e-3f);
    input->CameraControl(0.05f);
    EXPECT_NEAR(follow->target->localEulerAngles().y, 0.0f, 1e-3f);
    input->CameraControl(-0.5f);
    EXPECT_NEAR(follow->target->localEulerAngles().y, 335.0f, 1e-3f);
}

}  // namespace
}  // namespace careertest
