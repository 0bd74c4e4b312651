// Every career level and the first-run level, driven by the autopilot from the spawn
// point to the finish as a player would start it: through every checkpoint, never into a
// fail zone, within a time bound that follows the course's length, and the result screen
// comes up. Each program run prints a table of the levels it drove.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotSystem.h"
#include "game/career_support/CareerFixture.h"
#include "LevelCases.h"

using namespace stunts;

namespace levelstest {
namespace {

struct Row {
    std::string level, mode, result;
    int car = 0;
    float seconds = 0, bound = 0;
    int passed = 0, gates = 0;
    float upsideDown = 0;  // metres driven under reversed gravity (Gravity levels)
    int hazards = -1;  // Survival levels: the hazards on the course
    int holds = 0;     // times the autopilot held back for one
};
std::vector<Row>& rows() {
    static std::vector<Row> r;
    return r;
}

class TablePrinter : public ::testing::Environment {
public:
    void TearDown() override {
        if (rows().empty()) return;
        std::printf("\n%-10s %-9s %3s %15s %7s %12s %12s %8s  %s\n", "level", "mode", "car", "time to finish", "bound",
                    "checkpoints", "upside down", "hazards", "result");
        for (const Row& r : rows()) {
            char under[16] = "-";
            if (r.mode == "Gravity") std::snprintf(under, sizeof under, "%.0f m", r.upsideDown);
            char hz[32] = "";
            if (r.hazards >= 0) std::snprintf(hz, sizeof hz, "%d (%d)", r.hazards, r.holds);
            std::printf("%-10s %-9s %3d %13.1f s %5.0f s %8d of %d %12s %8s  %s\n", r.level.c_str(), r.mode.c_str(), r.car,
                        r.seconds, r.bound, r.passed, r.gates, under, hz, r.result.c_str());
        }
        std::printf("hazards: on the course (times the autopilot held back for one)\n");
        std::fflush(stdout);
    }
};
[[maybe_unused]] const auto* const kTable = ::testing::AddGlobalTestEnvironment(new TablePrinter);

// Average speed a course must at least be driven at, and a start allowance.
constexpr float kSlowestAverage = 12.0f;  // m/s
constexpr float kStartAllowance = 15.0f;  // s
constexpr float kFirstRunBound = 60.0f;   // s; the hand-built level has no recorded length

class DriveLevel : public careertest::CareerTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    void TearDown() override { AutopilotSystem::setEnabled(false); }
};

TEST_P(DriveLevel, FromSpawnToFinishThroughEveryCheckpoint) {
    const LevelCase& c = GetParam();
    if (c.firstRun()) store->setInt("IsFirstTime", 0);  // a fresh install: the welcome panel is up
    else returningPlayer(c.mode, c.buildIndex);
    store->setInt("CarSelected", c.car);
    ASSERT_TRUE(AutopilotSystem::setEnabled(true));
    load(c.buildIndex);
    Autopilot* pilot = AutopilotSystem::current();
    ASSERT_TRUE(pilot) << "no autopilot joined " << c.label();

    float bound = kFirstRunBound;
    const auto& settings = sky::SceneManager::activeScene().settings();
    if (auto course = settings.find("course"); course != settings.end()) {
        EXPECT_EQ(course->value("mode", ""), c.mode) << "the scene's mode differs from the level numbering";
        bound = course->value("length", 0.0f) / kSlowestAverage + kStartAllowance;
    }
    for (int f = 0; f < (int)((bound + 5) * 60) && !pilot->done(); ++f) frames(1);

    Row row{c.label(), c.firstRun() ? "-" : c.mode,
            pilot->done() ? (pilot->failure().empty() ? "finished" : pilot->failure()) : "still driving", c.car,
            pilot->driveTime(), bound, pilot->checkpointsPassed(), pilot->checkpointCount(), pilot->upsideDownDistance()};
    if (c.mode == "Survival") {
        if (auto course = settings.find("course"); course != settings.end()) row.hazards = course->value("hazards", 0);
        row.holds = pilot->hazardHolds();
    }
    rows().push_back(row);
    ASSERT_EQ(pilot->state(), Autopilot::State::Finished) << pilot->resultLine();
    EXPECT_EQ(pilot->checkpointsPassed(), pilot->checkpointCount()) << pilot->resultLine();
    EXPECT_GE(pilot->checkpointCount(), 1);
    EXPECT_LE(pilot->driveTime(), bound) << pilot->resultLine();
    // A Gravity course is driven under the road for the stretch its scene says, and gravity
    // points down again at the finish.
    if (c.mode == "Gravity") {
        float planned = settings.at("course").value("upsideDown", 0.0f);
        EXPECT_GT(pilot->upsideDownDistance(), 0.8f * planned) << pilot->resultLine();
        EXPECT_LT(sky::Physics::gravity().y, 0.0f) << "gravity is still reversed at the finish";
    }

    // As for a player, the result follows 2 s after the finish.
    run(2.3);
    EXPECT_TRUE(active(hud(c.firstRun() ? "Welcome End" : "Level Complete"))) << c.label();
    if (!c.firstRun()) {
        EXPECT_EQ(store->getInt("Coins", 0), 2000);
    }
}

std::string caseName(const ::testing::TestParamInfo<LevelCase>& info) {
    const LevelCase& c = info.param;
    char name[64];
    if (c.firstRun()) std::snprintf(name, sizeof name, "Index02_FirstRun");
    else std::snprintf(name, sizeof name, "Index%02d_%s_Level%02d_Car%d", c.buildIndex, c.mode.c_str(), c.level, c.car);
    return std::string(name);
}

// The stored car of a fresh install (car 0), by mode; then every level once more with each
// of the other cars, which players may have bought.
constexpr int kCars = 6;
INSTANTIATE_TEST_SUITE_P(Career, DriveLevel, ::testing::ValuesIn(careerLevels(true)), caseName);
INSTANTIATE_TEST_SUITE_P(OtherCars, DriveLevel, ::testing::ValuesIn(levelsWithOtherCars(kCars)), caseName);

}  // namespace
}  // namespace levelstest
