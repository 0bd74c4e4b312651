// The speed and boost feedback, the scrolling texture, the animation handler, the
// time-scale aid and the hi-res screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/Motor.h"
#include "game/camera/AnimationHandler.h"
#include "game/camera/MotionBlur_Effect.h"
#include "game/camera/Scrolling_Texture.h"
#include "game/camera/SpeedEffectSources.h"
#include "game/camera/screenshots_.h"
#include "game/camera/testTime.h"

using namespace stunts;
using namespace skytest;

namespace effectstest {
// The HUD as the effects read it: a speedometer reading and the boost button.
class HudDouble : public sky::Component, public ShownSpeed, public BoostRequest {
    SKY_TYPE(HudDouble, sky::Component)
public:
    float mph = 0;
    bool boost = false;
    float shownSpeedMph() const override { return mph; }
    bool boostHeld() const override { return boost; }
};
// No fields are registered because the tests set mph and boost directly, not from scene data.
SKY_REGISTER(HudDouble) {}
}  // namespace effectstest

using effectstest::HudDouble;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The fixture gives the effect its two images and nothing else, so the effect has to find the HUD,
// the motor and the blur by itself. Tests then set the speed on the HUD double, step with boost(),
// and read the images and the blur.
class MotionBlur : public ::testing::Test {
protected:
    EngineFixture f;
    HudDouble* hud = nullptr;
    MotionBlur_Effect* effect = nullptr;
    sky::Motor* motor = nullptr;
    sky::RadialBlur* blur = nullptr;
    sky::Image* streaks = nullptr;
    sky::Image* overlay = nullptr;

    void SetUp() override {
        blur = sky::createGameObject("Main Camera")->addComponent<sky::RadialBlur>();
        motor = sky::createGameObject("Car")->addComponent<sky::Motor>();
        sky::GameObject* h = sky::createGameObject("Level HUD");
        hud = h->addComponent<HudDouble>();
        streaks = sky::createGameObject("Speed Streaks")->addComponent<sky::Image>();
        overlay = sky::createGameObject("Boost Streaks")->addComponent<sky::Image>();
        sky::GameObject* m = sky::createGameObject("Motion Blur");
        // The parent is set before the effect is added, so the effect is below the HUD object from
        // its first moment.
        m->transform().setParent(&h->transform(), false);
        effect = m->addComponent<MotionBlur_Effect>();
        // The order counts: the first image fades with speed and the second is the boost overlay
        // that changes scale.
        effect->images_MBlur = {streaks, overlay};
        f.frames(15, kFrame);  // past the motor look-up
        ASSERT_EQ(effect->motor_.get(), motor);
    }
    // Boost asked for and the motor boosting (or not), for some frames.
    void boost(bool held, bool motorBoosting, int frames) {
        // The button and the motor are set separately because the effect needs both. The motor's
        // state is given again before each frame, so each update of the effect follows a fresh
        // one.
        hud->boost = held;
        for (int i = 0; i < frames; ++i) {
            motor->simulateBoost(0.0f, motorBoosting);
            f.frames(1, kFrame);
        }
    }
    // Reads x alone, as a measure of the overlay's whole scale.
    float scale() const { return overlay->transform().localScale().x; }
};
}  // namespace

TEST_F(MotionBlur, StreaksShowWithSpeedAndBlurGrowsToItsCap) {
    struct Case {
        float mph;
        float opacity;
        float blur;
    };
    // Opacity is mph / 200 held at 1, and blur is mph / 2000 held at 0.12. At 100 mph that gives
    // 0.5 and 0.05; at 300 mph the raw blur is 0.15, so the cap applies.
    for (Case c : {Case{0, 0, 0}, Case{100, 0.5f, 0.05f}, Case{200, 1, 0.1f}, Case{300, 1, 0.12f}}) {
        SCOPED_TRACE(c.mph);
        hud->mph = c.mph;
        // One frame is enough for each case because both values follow the speed at once, with no
        // easing.
        boost(true, true, 1);
        EXPECT_NEAR(streaks->color.a, c.opacity, 1e-5f);
        EXPECT_NEAR(blur->intensity, c.blur, 1e-5f);
        EXPECT_NEAR(effect->blurIntensity, c.mph / 2000, 1e-5f);  // the raw figure, uncapped
    }
}

TEST_F(MotionBlur, NoBlurUnlessTheButtonIsHeldAndTheMotorBoosts) {
    hud->mph = 150;
    boost(true, true, 5);
    // The blur must be on first, or the zero that follows would prove nothing.
    ASSERT_GT(blur->intensity, 0.0f);
    boost(true, false, 1);  // tank empty: the button alone does nothing
    EXPECT_EQ(blur->intensity, 0.0f);
    // Boosts again, so that the next zero can only come from letting go of the button.
    boost(true, true, 5);
    boost(false, true, 1);  // the motor still boosting (another input): not this player's boost
    EXPECT_EQ(blur->intensity, 0.0f);
}

// The overlay's scale moves between 2.5 at rest and 1.5 in a boost, at about 1 a second. 30 frames
// therefore give 2.0 in either direction, and 61 frames are one more than the full second, enough
// to reach the end. The tolerances of 0.02 and 0.03 allow for a frame's step of about 0.017.
TEST_F(MotionBlur, BoostOverlayClosesInOverASecondAndOpensOutAfter) {
    hud->mph = 80;
    boost(true, true, 30);
    EXPECT_NEAR(scale(), 2.0f, 0.03f);
    boost(true, true, 31);
    EXPECT_NEAR(scale(), 1.5f, 1e-5f);
    boost(true, true, 60);  // held on: rests at 1.5
    EXPECT_NEAR(scale(), 1.5f, 1e-5f);
    boost(false, false, 30);
    EXPECT_NEAR(scale(), 2.0f, 0.02f);
    boost(false, false, 31);
    // The open end is only known to within a step, so the reading is kept and the later frames are
    // compared with it exactly: the scale must have stopped moving.
    float rest = scale();
    EXPECT_NEAR(rest, 2.5f, 0.02f);
    boost(false, false, 60);
    EXPECT_EQ(scale(), rest);
    EXPECT_EQ(overlay->color.a, 0.0f) << "out of a boost the overlay is not drawn";
}

TEST(ScrollingTexture, OffsetIsGameTimeTimesSpeedOnTheRenderersOwnMaterial) {
    EngineFixture f;
    auto shared = sky::Material::create("Standard", "Belt");
    sky::GameObject* belt = sky::createGameObject("Belt");
    auto* r = belt->addComponent<sky::MeshRenderer>();
    r->sharedMaterial = shared;
    belt->addComponent<Scrolling_Texture>();  // 0.5 widths a second
    f.frames(120, kFrame);
    // Checks the clock first: 120 frames make 2 s, and 2 s at 0.5 a second is the offset of 1.0
    // expected next.
    EXPECT_NEAR(sky::Time::time(), 2.0, 1e-4);
    EXPECT_NEAR(r->material()->mainTextureOffset().x, 1.0f, 1e-4f);
    EXPECT_EQ(r->material()->mainTextureOffset().y, 0.0f);
    // The shared material must stay at zero, or every other renderer using it would scroll too.
    EXPECT_EQ(shared->mainTextureOffset(), glm::vec2(0.0f));
}

TEST(AnimationHandlerTest, PlaysTheChosenStateAndNamesABadIndex) {
    EngineFixture f;
    // Builds a sign with two states and the given index, and returns its animator so the test can
    // ask which state is playing.
    auto make = [](int index) {
        sky::GameObject* g = sky::createGameObject("Sign");
        auto* a = g->addComponent<sky::Animator>();
        a->states = {{"Idle"}, {"Blink"}};
        auto* h = g->addComponent<AnimationHandler>();
        h->animClips = {"Idle", "Blink"};
        h->animClipIndex = index;
        return a;
    };
    sky::Animator* good = make(1);
    sky::Animator* bad = make(5);
    f.frames(2);
    EXPECT_EQ(good->currentStateName(), "Blink");
    // A bad index must not fall back to the last state; it is reported in the log and the program
    // carries on.
    EXPECT_NE(bad->currentStateName(), "Blink");
    EXPECT_TRUE(sky::Log::contains("no state at index 5 of 2"));
}

TEST(TestTimeAid, HoldsTheTimeScaleThroughAPause) {
    EngineFixture f;
    sky::createGameObject("Tuning")->addComponent<testTime>()->time = 0.25f;
    f.frames(1);
    // The aid writes its 0.25 again on the next frame, so it has to keep updating even while the
    // time scale is 0.
    sky::Time::setTimeScale(0);  // the pause panel
    f.frames(1);
    EXPECT_EQ(sky::Time::timeScale(), 0.25f);
}

TEST(HiResShot, NameCarriesSizeAndLocalTime) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and appears as 03.
    // Single digits are padded with a zero.
    t.tm_year = 2024 - 1900, t.tm_mon = 2, t.tm_mday = 3, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9;
    EXPECT_EQ(screenshots_::screenShotName("/data", 7680, 4320, t), "/data/screen_7680x4320_2024-03-03_14-05-09.png");
}

TEST(HiResShot, SixTimesTheScreenAndOneFileForTwoRequestsInAFrame) {
    EngineFixture f;
    TempDir data;
    // A fresh folder, so the file count below sees what this test wrote.
    sky::Paths::setDataDir(data.path());
    sky::Screen::setSize(64, 36);
    sky::GameObject* cam = sky::createGameObject("Main Camera");
    cam->addComponent<sky::Camera>();
    auto* shot = cam->addComponent<screenshots_>();
    // The size is changed after the component was added, and the results stay 6 x 64 = 384 and 6 x
    // 36 = 216: the resolution is fixed when the component is added.
    sky::Screen::setSize(1280, 720);
    EXPECT_EQ(shot->resWidth, 384);
    EXPECT_EQ(shot->resHeight, 216);
    f.frames(1);
    // Both requests come before the next frame and only raise the same flag, so one picture is
    // taken and the flag is down afterwards.
    shot->TakeHiResShot();
    shot->TakeHiResShot();
    f.frames(2);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(data.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the name is the time and cannot be
    // known here.
    EXPECT_EQ(files[0].filename().string().rfind("screen_384x216_", 0), 0u);
    sky::RgbaImage img = sky::loadImage(files[0]);
    EXPECT_EQ(img.width, 384);
    EXPECT_EQ(img.height, 216);
    EXPECT_TRUE(sky::Log::contains("Took screenshot to: " + files[0].string()));
    EXPECT_FALSE(shot->takeHiResShot);
}
