// Every free-roam mission driven by the autopilot as a player would: into its marker,
// Start, Accept, the course, at the easiest and the hardest tier. A won run stays within
// its time and meets its target, and the store follows the payout: "Coins" and
// "EarnCash" up by reward x (tier + 1), "Mission" + index one tier up (at most the top).
// A locked mission is refused at its popup and pays nothing. Each run prints a table.
// A race is driven on until every opponent is over the line: each finishes, gate by gate,
// without leaving the course; the autopilot beats them all at the easiest tier, and at the
// hardest the best of them comes in within 10 % of its time (close, but winnable).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/autopilot/AutopilotSystem.h"
#include "game/autopilot/MissionPilot.h"
#include "game/career_support/CareerFixture.h"
#include "game/missions/MissionManager.h"
#include "game/missions/RaceCourse.h"
#include "game/missions/RaceDriver.h"
#include "game/missions/RaceRoute.h"

using namespace stunts;

namespace missionsdrive {
namespace {

constexpr int kFreeRoam = 58;

struct MissionCase {
    int index = 0;
    std::string kind;  // as the map's description names it: stunt, trial, trap, wreck
    bool unlocked = true;
    int tier = 0;
};

// The missions of the map's description, each at tier 0 and tier 2.
std::vector<MissionCase> missionCases() {
    std::ifstream in(std::string(SKYWAY_ASSETS_DIR) + "/levels/free_roam.json");
    nlohmann::json d = nlohmann::json::parse(in);
    std::vector<MissionCase> out;
    int i = 0;
    for (const auto& m : d.at("missions")) {
        for (int tier : {0, 2}) out.push_back({i, m.at("kind").get<std::string>(), m.value("unlocked", true), tier});
        ++i;
    }
    return out;
}

struct Row {
    int index = 0, tier = 0, paid = 0, respawns = 0;
    std::string name, kind, result;
    float time = 0, limit = 0, score = 0, target = 0;
};
std::vector<Row>& rows() {
    static std::vector<Row> r;
    return r;
}

struct RaceRow {
    std::string race, driver;
    int tier = 0, gates = 0, of = 0, recoveries = 0;
    float time = -1, farthest = 0;
};
std::vector<RaceRow>& raceRows() {
    static std::vector<RaceRow> r;
    return r;
}

class TablePrinter : public ::testing::Environment {
public:
    void TearDown() override {
        if (rows().empty()) return;
        std::printf("\n%-3s %-20s %-12s %4s %8s %8s %8s %8s %7s %4s  %s\n", "#", "mission", "kind", "tier", "time", "limit",
                    "score", "target", "reward", "resp", "result");
        for (const Row& r : rows())
            std::printf("%-3d %-20s %-12s %4d %6.1f s %6.1f s %8.0f %8.0f %7d %4d  %s\n", r.index, r.name.c_str(), r.kind.c_str(),
                        r.tier, r.time, r.limit, r.score, r.target, r.paid, r.respawns, r.result.c_str());
        if (!raceRows().empty()) {
            std::printf("\n%-16s %4s %-12s %8s %7s %7s %8s\n", "race", "tier", "driver", "time", "gates", "resets", "off (m)");
            for (const RaceRow& r : raceRows()) {
                char time[32];
                if (r.time >= 0) std::snprintf(time, sizeof time, "%6.1f s", r.time);
                else std::snprintf(time, sizeof time, "%8s", "-");
                std::printf("%-16s %4d %-12s %s %3d/%-3d %7d %8.1f\n", r.race.c_str(), r.tier, r.driver.c_str(), time, r.gates, r.of,
                            r.recoveries, r.farthest);
            }
        }
        std::fflush(stdout);
    }
};
[[maybe_unused]] const auto* const kTable = ::testing::AddGlobalTestEnvironment(new TablePrinter);

class DriveMission : public careertest::CareerTest, public ::testing::WithParamInterface<MissionCase> {
protected:
    // The autopilot has won: the opponents race on to the line, then the table.
    void checkRace(const MissionCase& c, MissionPilot& pilot, const std::string& name) {
        RaceCourse* race = pilot.raceCourse();
        ASSERT_TRUE(race) << "a race mission without its race course";
        RaceRoute* route = race->route();
        ASSERT_TRUE(route);
        auto all = [&] {
            for (RaceDriver* d : race->drivers())
                if (!d->finished()) return false;
            return true;
        };
        for (int f = 0; f < 240 * 60 && !all(); ++f) frames(1);
        const int gates = route->checkpoints() - 1;
        const float mine = race->playerTime;
        raceRows().push_back({name, "autopilot", c.tier, gates, gates, pilot.respawns(), mine, 0});
        std::vector<RaceDriver*> drivers = race->drivers();
        ASSERT_FALSE(drivers.empty());
        float best = 1e9f;
        for (RaceDriver* d : drivers) {
            raceRows().push_back({name, d->driverName(), c.tier, d->passed - 1, gates, d->recoveries,
                                  d->finished() ? d->finishTime : -1.0f, d->farthestOff});
            EXPECT_TRUE(d->finished()) << d->driverName() << " did not finish " << name << ": " << d->passed - 1 << " of "
                                       << gates << " gates";
            EXPECT_LE(d->farthestOff, d->offCourse) << d->driverName() << " left the course of " << name;
            if (d->finished()) best = std::min(best, d->finishTime);
        }
        ASSERT_GT(mine, 0);
        EXPECT_GT(best, mine) << "an opponent beat the autopilot";
        if (c.tier == 2) EXPECT_LE(best, mine * 1.10f) << name << " at the hardest tier is not close: " << best << " s against " << mine << " s";
    }

    void TearDown() override {
        AutopilotSystem::setEnabled(false);
        AutopilotSystem::setMission(-1, 0);
    }
};

TEST_P(DriveMission, FromTheMarkerThroughTheCourseAndPaid) {
    const MissionCase& c = GetParam();
    returningPlayer();
    store->setInt("Coins", 1000);
    store->setFloat("EarnCash", 1000);
    AutopilotSystem::setMission(c.index, c.tier);
    ASSERT_TRUE(AutopilotSystem::setEnabled(true));
    load(kFreeRoam);
    MissionPilot* pilot = AutopilotSystem::currentMission();
    ASSERT_TRUE(pilot) << "no mission pilot joined the map";
    auto* manager = sky::GameObject::findObjectOfType<MissionManager>();
    ASSERT_TRUE(manager);
    ASSERT_LT(c.index, (int)manager->mission_.size());
    const int reward = manager->mission_[c.index].reward;

    for (int f = 0; f < (int)(pilot->giveUpAfter * 60) + 60 && !pilot->done(); ++f) frames(1);

    rows().push_back({c.index, c.tier, pilot->rewardPaid(), pilot->respawns(), manager->mission_[c.index].missionName,
                      pilot->kind(), pilot->done() ? (pilot->won() ? "won" : pilot->failure()) : "still driving",
                      pilot->courseTime(), pilot->limit(), pilot->score(), pilot->target()});
    ASSERT_TRUE(pilot->done()) << pilot->resultLine();
    const std::string tierKey = "Mission" + std::to_string(c.index);
    if (!c.unlocked) {
        EXPECT_FALSE(pilot->won()) << pilot->resultLine();
        EXPECT_NE(pilot->failure().find("locked"), std::string::npos) << pilot->resultLine();
        EXPECT_EQ(store->getInt("Coins", 0), 1000);
        return;
    }
    ASSERT_TRUE(pilot->won()) << pilot->resultLine();
    if (pilot->limit() > 0) EXPECT_LE(pilot->courseTime(), pilot->limit()) << pilot->resultLine();
    if (c.kind == "trap" || c.kind == "wreck") {
        EXPECT_GE(pilot->score(), pilot->target()) << pilot->resultLine();
    } else {
        EXPECT_EQ(pilot->score(), pilot->target()) << pilot->resultLine();
    }
    EXPECT_EQ(pilot->rewardPaid(), reward * (c.tier + 1)) << pilot->resultLine();
    EXPECT_EQ(store->getInt("Coins", 0), 1000 + reward * (c.tier + 1));
    EXPECT_FLOAT_EQ(store->getFloat("EarnCash", 0), 1000.0f + reward * (c.tier + 1));
    EXPECT_EQ(store->getInt(tierKey, -1), std::min(c.tier + 1, 2));
    if (c.kind == "race") checkRace(c, *pilot, manager->mission_[c.index].missionName);
}

std::string caseName(const ::testing::TestParamInfo<MissionCase>& info) {
    const MissionCase& c = info.param;
    char name[64];
    std::snprintf(name, sizeof name, "Mission%02d_%s_Tier%d%s", c.index, c.kind.c_str(), c.tier, c.unlocked ? "" : "_Locked");
    return name;
}

INSTANTIATE_TEST_SUITE_P(FreeRoam, DriveMission, ::testing::ValuesIn(missionCases()), caseName);

}  // namespace
}  // namespace missionsdrive
