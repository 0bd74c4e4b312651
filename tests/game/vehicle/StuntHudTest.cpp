// Stunts in the shipped levels: every level scene carries the stunt set, stunt mode arms
// the car, and the HUD shows the detector's text, its score and the stunt lines.
#include "game/career_support/CareerFixture.h"

#include <set>

#include "engine/ui/Text.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/vehicle/StuntDetect.h"
#include "game/vehicle/StuntManager.h"
#include "game/vehicle/VehicleMenu.h"

namespace careertest {
namespace {

// Checks the stunt system as the shipped scenes wire it up, from the stunt set in each level to
// the text on the HUD. Stunt mode is chosen through the store before a level loads; the car is
// then lifted and dropped, and the detector's state is compared with what the labels show. Physics
// steps and rendered frames are advanced separately, since the landing is found by steps while the
// HUD text is followed frame by frame.
class StuntHudTest : public CareerTest {
protected:
    std::string text(const char* name) { return hud(name)->getComponent<sky::Text>()->text; }
    StuntDetect* detector() { return car()->getComponent<StuntDetect>(); }
    void stuntLevel() {
        returningPlayer();
        store->setInt("IsStuntMode", 1);
        load(3);
        run(1.5);  // settled on the start platform
        ASSERT_GT(car()->getComponent<sky::VehicleRoot>()->groundedWheels(), 0);
    }
};

// Loads all 56 scenes from build index 2 to 57, so a level that lacks the set is named by its
// index in the trace.
TEST_F(StuntHudTest, TheFirstRunLevelAndEveryCareerLevelCarryTheStuntSet) {
    const std::set<std::string> wanted = {"Front Flip", "Back Flip", "Barrel Roll Left", "Barrel Roll Right",
                                          "Flat Spin Left", "Flat Spin Right"};
    for (int index = 2; index <= 57; ++index) {
        SCOPED_TRACE("build index " + std::to_string(index));
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(index));
        auto* m = sky::GameObject::findObjectOfType<StuntManager>();
        ASSERT_TRUE(m);
        std::set<std::string> names;
        int combos = 0;
        for (const Stunt& s : m->stunts) {
            names.insert(s.name);
            EXPECT_NEAR(glm::length(s.rotationAxis), 1.0f, 1e-3f) << s.name;
            // Counts the axes that take part: a unit axis along x gives 1, one tilted between x
            // and z gives 2 and counts as a combined stunt.
            int axes = (s.rotationAxis.x != 0) + (s.rotationAxis.y != 0) + (s.rotationAxis.z != 0);
            combos += axes > 1;
        }
        for (const std::string& w : wanted) EXPECT_TRUE(names.count(w)) << w;
        EXPECT_GE(combos, 2);
        EXPECT_GT(m->jumpScoreRate, 0.0f);
        EXPECT_GT(m->driftScoreRate, 0.0f);
        EXPECT_GT(m->driftConnectDelay, 0.0f);
    }
}

TEST_F(StuntHudTest, StuntModeArmsTheShippedCar) {
    for (int carIndex = 0; carIndex < 6; ++carIndex) {
        SCOPED_TRACE("car " + std::to_string(carIndex));
        returningPlayer();
        store->setInt("IsStuntMode", 1);
        store->setInt("CarSelected", carIndex);
        load(3);
        auto* flip = car()->getComponent<sky::FlipControl>();
        ASSERT_TRUE(flip);
        // The detector tests set this same trim by hand, so a change here has to be made there as
        // well.
        EXPECT_EQ(flip->flipPower, glm::vec3(10, 10, -10));
        EXPECT_EQ(flip->rotationCorrection, glm::vec3(0));
        EXPECT_TRUE(flip->stopFlip);
        auto* menu = sky::GameObject::findObjectOfType<VehicleMenu>();
        // The HUD must read the detector of the car just loaded, whichever car was selected.
        EXPECT_EQ(menu->stunter.get(), detector());
        EXPECT_EQ(detector()->engine.get(), car()->getComponentInChildren<sky::Motor>());
        EXPECT_TRUE(active(hud("Stunt Text")));
        EXPECT_TRUE(active(hud("Score Text")));
    }
}

TEST_F(StuntHudTest, AJumpShowsOnTheHudHoldsItsTextTwoSecondsAndLeavesAStuntLine) {
    stuntLevel();
    // Taken before the drop. The landing may add boost but must not use any up.
    const float boost = car()->getComponentInChildren<sky::Motor>()->boost;
    place(car()->transform().position() + glm::vec3(0, 4, 0), car()->transform().eulerAngles().y);
    steps(10);
    // Ten steps are 0.2 s, so the car is still falling and the live jump text is showing.
    EXPECT_EQ(text("Stunt Text").rfind("Jump: ", 0), 0u) << text("Stunt Text");
    auto* vp = car()->getComponent<sky::VehicleRoot>();
    for (int i = 0; i < 200 && vp->groundedWheels() == 0; ++i) steps(1);
    ASSERT_GT(vp->groundedWheels(), 0);
    // The car may hop once on its springs; wait until the detector's text has been clear
    // for half a second, counting frames since it cleared.
    int clearFrames = 0;
    std::string shown;
    for (int i = 0; i < 600 && clearFrames < 30; ++i) {
        frames(1);
        // Keeps the last text that was not empty, which the HUD should still hold once the
        // detector has cleared its own.
        if (!detector()->stuntString.empty()) shown = detector()->stuntString;
        clearFrames = detector()->stuntString.empty() ? clearFrames + 1 : 0;
    }
    ASSERT_EQ(clearFrames, 30);
    EXPECT_EQ(text("Stunt Text"), shown) << "the text stays after the detector clears it";
    EXPECT_GT(detector()->score, 10.0f);
    EXPECT_EQ(text("Score Text"), VehicleMenu::withThousands(std::llround(detector()->score)));
    EXPECT_GT(car()->getComponentInChildren<sky::Motor>()->boost, boost - 1e-4f);
    const std::string line = text("Line 0");
    EXPECT_EQ(line.rfind("Air ", 0), 0u) << line;
    EXPECT_NE(line.find("  +"), std::string::npos) << line;
    // Half a second has already passed in the loop, so this reaches 1.9 s, just inside the
    // two-second hold. The next 0.15 s lead to 2.05 s, just past it.
    run(1.9 - 0.5);
    EXPECT_EQ(text("Stunt Text"), shown);
    run(0.15);
    EXPECT_EQ(text("Stunt Text"), "");
    run(2.0);
    EXPECT_EQ(text("Line 0"), "") << "the line fades out";
}

TEST_F(StuntHudTest, ALandingOnTheRoofScoresNothingAndTheHudSaysCrashed) {
    stuntLevel();
    const float before = detector()->score;
    glm::vec3 p = car()->transform().position() + glm::vec3(0, 6, 0);
    place(p, car()->transform().eulerAngles().y);
    // Rolled over after placing, because place() is given only a position and a heading.
    car()->transform().setEulerAngles({0, car()->transform().eulerAngles().y, 180});
    auto* vp = car()->getComponent<sky::VehicleRoot>();
    bool sawCrash = false;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        // Looked at in every frame, since the message has to appear while the car counts as
        // crashing and may be gone by the end.
        if (vp->crashing() && text("Stunt Text") == "Crashed") sawCrash = true;
    }
    EXPECT_TRUE(sawCrash);
    run(3);
    // The car can hop while it rights itself, so a few points and up to 1.5 m are tolerated; a
    // counted drop from six metres would leave an "Air" line.
    EXPECT_LT(detector()->score - before, 15.0f) << "only a righting hop may count";
    EXPECT_LT(store->getFloat("JumpDistance", 0), 1.5f);
    EXPECT_EQ(detector()->stuntLine.find("Air "), std::string::npos) << detector()->stuntLine;
}

}  // namespace
}  // namespace careertest
