// The autopilot in a real level: it joins level scenes only while on, drives through the
// touch controls, reports a fall, keeps steering in tilt mode, and the scenario command
// and the command line switch it on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotSystem.h"
#include "game/career_support/CareerFixture.h"
#include "game/level/LevelStatus.h"
#include "game/vehicle/MobileInput.h"

using namespace stunts;

namespace {

// Runs the autopilot in loaded levels and checks its state, its progress and the touch controls it
// works through. `startLevel` prepares a player, switches the autopilot on, loads the level and
// hands back the pilot that joined; the tests then advance time and read the result. The switch is
// static and outlives a level, so it is turned off after each test. The last test starts the built
// program as a separate process and judges it by its output and status.
class AutopilotTest : public careertest::CareerTest {
protected:
    void TearDown() override { AutopilotSystem::setEnabled(false); }
    Autopilot& startLevel(int index) {
        returningPlayer("Classic", index);
        EXPECT_TRUE(AutopilotSystem::setEnabled(true));
        load(index);
        Autopilot* a = AutopilotSystem::current();
        // ASSERT macros need a function returning void, and a reference cannot be null, so a
        // missing pilot ends the test by an exception.
        if (!a) throw std::runtime_error("no autopilot in the level");
        return *a;
    }
};

TEST_F(AutopilotTest, JoinsLevelsOnlyWhileOnAndDrivesThroughTheTouchControls) {
    returningPlayer("Classic", 3);
    load(3);
    EXPECT_FALSE(AutopilotSystem::current()) << "off by default";

    Autopilot& pilot = startLevel(3);
    EXPECT_TRUE(pilot.followsDrivingLine());
    run(4);
    auto* controls = sky::GameObject::findObjectOfType<MobileInput>();
    ASSERT_TRUE(controls);
    EXPECT_GT(controls->accel, 0.3f) << "the pedal is pressed on the touch controls";
    EXPECT_GT(car()->getComponent<sky::VehicleRoot>()->speed(), 10.0f);
    EXPECT_EQ(pilot.state(), Autopilot::State::Driving);
    EXPECT_GT(pilot.progress(), 30.0f);

    // A scene that is no level (the test track) gets no driver.
    ASSERT_TRUE(sky::SceneManager::loadSceneNow("Test Track"));
    frames(2);
    EXPECT_FALSE(AutopilotSystem::current());

    // Off takes it out of the running level and lets go of the pedal.
    load(3);
    // The switch has stayed on since `startLevel`, so loading a level again is enough for a new
    // pilot to join.
    ASSERT_TRUE(AutopilotSystem::current());
    run(2);
    // Looked up again because the level was loaded anew; the earlier pointer belongs to the scene
    // that was left.
    controls = sky::GameObject::findObjectOfType<MobileInput>();
    EXPECT_GT(controls->accel, 0.3f);
    AutopilotSystem::setEnabled(false);
    frames(2);
    EXPECT_FALSE(AutopilotSystem::current());
    EXPECT_FLOAT_EQ(controls->accel, 0.0f);
}

TEST_F(AutopilotTest, AFallIntoAFailZoneEndsTheRunAsAFailure) {
    Autopilot& pilot = startLevel(4);
    run(1);
    auto* zone = sky::GameObject::findObjectOfType<LevelStatus>();
    ASSERT_TRUE(zone);
    // Going straight to the zone's position brings on the fall without waiting for a driving
    // mistake.
    place(zone->transform().position());
    steps(3);
    ASSERT_TRUE(pilot.done());
    EXPECT_EQ(pilot.state(), Autopilot::State::Failed);
    EXPECT_EQ(pilot.failure(), "fell into a fail zone");
    // The scene index is two above the level number: scene 4 is reported as Level 2, and scene 28
    // further down as Level 26.
    EXPECT_NE(pilot.resultLine().find("autopilot: Level 2 (Classic): failed after"), std::string::npos) << pilot.resultLine();
    EXPECT_TRUE(sky::Log::contains("autopilot: Level 2 (Classic): failed")) << "the result is reported once it is known";
}

// A plain `--autopilot` run ends with the result: status 1 for a failed drive (0 for a
// finish: AutopilotCommandLine.DrivesTheLevelItStartsPrintsTheResultAndEnds).
TEST_F(AutopilotTest, APlainRunThatFailsEndsWithStatusOne) {
    Autopilot& pilot = startLevel(4);
    AutopilotSystem::setQuitOnResult(true);
    run(1);
    auto* zone = sky::GameObject::findObjectOfType<LevelStatus>();
    ASSERT_TRUE(zone);
    place(zone->transform().position());
    steps(3);
    // The steps bring the failure; the quit request is checked after one more whole frame.
    frames(1);
    ASSERT_EQ(pilot.state(), Autopilot::State::Failed);
    EXPECT_TRUE(sky::Application::quitRequested());
    EXPECT_EQ(sky::Application::exitStatus(), 1);
    // Both settings are static and `TearDown` resets only the autopilot switch, so they are put
    // back here. A status left at 1 would carry over to later tests in this process.
    AutopilotSystem::setQuitOnResult(false);
    sky::Application::setExitStatus(0);
}

TEST_F(AutopilotTest, KeepsSteeringWhenThePlayerChoseTiltControls) {
    store->setString("GameMode", "Tilt");
    // Steering taken from the device would pull the car hard right, so over 150 m of progress in
    // 12 s shows that the pilot's own steering wins.
    sky::Input::setAcceleration({0.8f, 0, 0});  // a device held tilted hard right
    Autopilot& pilot = startLevel(3);
    run(12);
    EXPECT_EQ(pilot.state(), Autopilot::State::Driving) << pilot.resultLine();
    EXPECT_GT(pilot.progress(), 150.0f);
    EXPECT_EQ(store->getString("GameMode", ""), "Tilt") << "the player's choice is kept";
}

TEST_F(AutopilotTest, TheScenarioCommandSwitchesItAndRejectsOtherWords) {
    const sky::ScenarioExtensions::Handler* cmd = sky::ScenarioExtensions::command("autopilot");
    ASSERT_TRUE(cmd);
    sky::ScenarioOutcome bad = (*cmd)({"maybe"});
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.detail, "write: autopilot on|off");
    // A missing word is refused just like a wrong one.
    EXPECT_FALSE((*cmd)({}).ok);

    returningPlayer("Classic", 3);
    load(3);
    EXPECT_TRUE((*cmd)({"on"}).ok);
    EXPECT_TRUE(AutopilotSystem::enabled());
    // The level was loaded with the switch off and no frame has run since, so the pilot must join
    // within the command itself.
    EXPECT_TRUE(AutopilotSystem::current()) << "joins the running level at once";
    EXPECT_TRUE((*cmd)({"off"}).ok);
    EXPECT_FALSE(AutopilotSystem::enabled());
}

// Runs the program and returns what it printed and its exit status.
std::string runProgram(const std::string& args, int& status) {
    std::string out;
    // The shell drops standard error, so `out` holds standard output only.
    FILE* p = popen((std::string(SKYWAY_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 512> buf{};
    while (fgets(buf.data(), (int)buf.size(), p)) out += buf.data();
    // Waits for the program to end. This is a wait status, not the bare exit code: on Linux an
    // exit with 1 reads as 256, while 0 still means a normal exit with 0.
    status = pclose(p);
    return out;
}

TEST(AutopilotCommandLine, DrivesTheLevelItStartsPrintsTheResultAndEnds) {
    skytest::TempDir data;
    int status = 0;
    std::string out = runProgram("--headless --data-dir " + data.path().string() + " --scene 28 --autopilot", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("autopilot: Level 26 (Ramp): finished in "), std::string::npos) << out;
    EXPECT_NE(out.find("3 of 3 checkpoints"), std::string::npos) << out;
}

}  // namespace
