/*
 * Checks the analytics hub, which puts every recorded event into memory and, when a data folder is
 * set, also into a file with one JSON object per line. The fixture starts a fresh run and points
 * the hub at a temporary folder; tests then record events and compare the file with the memory
 * side. The two sinks differ on purpose: the file survives a new run and holds cleaned-up text,
 * while memory is emptied per run, is limited in size and keeps text as given. The hub is static,
 * so its folder must be set and cleared around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/analytics/AnalyticsHub.h"
#include "engine/sdk/analytics/AnalyticsSystem.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;
using sky::AnalyticsHub;
using sky::AnalyticsParam;
using sky::ParamType;

class AnalyticsHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        // The log is shared by the whole process, and one test counts warnings in it, so it has to
        // start empty.
        sky::Log::clear();
        sky::AnalyticsSystem::startRun();
        AnalyticsHub::setDataDir(data.path());
    }
    // The temporary folder is a member and is destroyed after this runs, so the hub lets go of the
    // path first.
    void TearDown() override { AnalyticsHub::setDataDir({}); }

    std::vector<std::string> fileLines() const {
        // Binary mode keeps a carriage return visible on platforms that would otherwise translate
        // it. A last line without a newline still counts as a line.
        std::ifstream in(data.path() / AnalyticsHub::kFileName, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string fileText() const {
        std::ifstream in(data.path() / AnalyticsHub::kFileName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    skytest::TempDir data;
};

TEST_F(AnalyticsHubTest, EveryLineIsOneJsonObjectWhateverTheText) {
    struct Case {
        std::string text;
        std::string readBack;  // as a JSON reader sees it
    };
    // The nul case needs its explicit length of 10, since a plain literal would end at the nul. In
    // the bad bytes case two stray bytes give two replacement characters, while the cut case holds
    // the first two bytes of one three-byte character and gives a single one.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash", "back\\slash"},
        {"two\nlines\r\nand\ttab", "two\nlines\r\nand\ttab"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"Straße 日本 🚗", "Straße 日本 🚗"},
        {"bad \xff\xfe bytes", "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes"},  // each stray byte becomes U+FFFD
        {"cut \xE6\x97", "cut \xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        AnalyticsHub::record("app", c.text, {AnalyticsParam::text(c.text, c.text), AnalyticsParam::integer("n", 3)});

    auto lines = fileLines();
    // The case with line breaks in its text would add lines to the file if they were written raw,
    // so equal counts show that they are escaped.
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        json j = json::parse(lines[i]);  // throws on a broken line
        EXPECT_EQ(j["service"], "app");
        EXPECT_EQ(j["event"].get<std::string>(), cases[i].readBack);
        ASSERT_TRUE(j["params"].is_object());
        EXPECT_EQ(j["params"][cases[i].readBack].get<std::string>(), cases[i].readBack);
        EXPECT_TRUE(j["params"]["n"].is_number_integer());
        EXPECT_TRUE(j["time"].is_number());
        EXPECT_TRUE(j["utc"].is_string());
    }
    // The memory sink keeps the text exactly as given.
    EXPECT_EQ(AnalyticsHub::events()[6].name, cases[6].text);
}

TEST_F(AnalyticsHubTest, ParametersKeepTheirOrderAndTypeInTheFile) {
    AnalyticsHub::record("social", "LevelEvents",
                         {AnalyticsParam::integer("level", 12), AnalyticsParam::text("Status", "LevelStart"),
                          AnalyticsParam::number("speed", 2.5), AnalyticsParam::text("ModeName", "Classic")},
                         4.0);
    // The ordered variant is needed because plain nlohmann::json sorts object keys, which would
    // give ModeName, Status, level, speed and hide the order in the file.
    auto j = nlohmann::ordered_json::parse(fileLines().at(0));
    std::vector<std::string> keys;
    for (auto it = j["params"].begin(); it != j["params"].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "Status", "speed", "ModeName"}));
    EXPECT_EQ(j["params"]["level"], 12);
    EXPECT_EQ(j["params"]["speed"], 2.5);
    EXPECT_EQ(j["params"]["Status"], "LevelStart");
    EXPECT_EQ(j["valueToSum"], 4.0);

    const auto& e = AnalyticsHub::events().back();
    // Memory holds each value as text next to its type, so the integer 12 is kept as "12" and
    // marked Int.
    EXPECT_EQ(e.params[0].value, "12");
    EXPECT_EQ(e.params[0].type, ParamType::Int);
    EXPECT_EQ(e.params[2].value, "2.5");
    EXPECT_EQ(e.params[2].type, ParamType::Float);
}

TEST_F(AnalyticsHubTest, ARepeatedParameterNameKeepsItsLastValue) {
    AnalyticsHub::record("app", "Native", {AnalyticsParam::text("Game_A", "Show"), AnalyticsParam::text("x", "1"),
                                           AnalyticsParam::text("Game_A", "Click")});
    const auto& e = AnalyticsHub::events().back();
    // Three parameters go in and two come out. The repeated name keeps its first position, ahead
    // of x, but takes the later value Click.
    ASSERT_EQ(e.params.size(), 2u);
    EXPECT_EQ(e.params[0].name, "Game_A");
    EXPECT_EQ(e.params[0].value, "Click");
    EXPECT_EQ(json::parse(fileLines().at(0))["params"].size(), 2u);
}

TEST_F(AnalyticsHubTest, ATornLastLineOfAnEarlierRunDoesNotSpoilNewEvents) {
    // The half-written line has no newline at its end. The temporary stream closes when the
    // statement finishes, so the text is on disk before the hub looks at the folder.
    std::ofstream(data.path() / AnalyticsHub::kFileName, std::ios::binary) << "{\"service\":\"app\",\"ev";
    // Setting the folder again plays the part of a new start that finds the torn file already
    // there.
    AnalyticsHub::setDataDir(data.path());
    AnalyticsHub::record("app", "LevelStart", {AnalyticsParam::text("Classic", "1")});
    AnalyticsHub::record("app", "LevelComplete", {AnalyticsParam::text("Classic", "1")});
    auto lines = fileLines();
    // The fragment and two events make three lines. If the first new event were appended straight
    // to the fragment, there would be two, and the first of them could not be parsed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"service\":\"app\",\"ev");  // left as it was
    EXPECT_EQ(json::parse(lines[1])["event"], "LevelStart");
    EXPECT_EQ(json::parse(lines[2])["event"], "LevelComplete");
}

TEST_F(AnalyticsHubTest, EventsOfEarlierRunsAreKeptInTheFile) {
    AnalyticsHub::record("game", "progression", {});
    sky::AnalyticsSystem::startRun();
    AnalyticsHub::setDataDir(data.path());
    AnalyticsHub::record("game", "progression", {});
    EXPECT_EQ(fileLines().size(), 2u);
    EXPECT_EQ(AnalyticsHub::count("game"), 1u);  // the memory sink is per run
}

TEST_F(AnalyticsHubTest, AnUnwritableDataFolderKeepsEventsInMemoryWithOneWarning) {
    // Two folder levels are missing, and the hub must not create them, as the last check of this
    // test confirms.
    AnalyticsHub::setDataDir(data.path() / "missing" / "folder");
    AnalyticsHub::record("app", "A", {});
    AnalyticsHub::record("app", "B", {});
    EXPECT_EQ(AnalyticsHub::count("app"), 2u);
    int warnings = 0;
    for (const auto& l : sky::Log::lines())
        if (l.find("Cannot write analytics events") != std::string::npos) ++warnings;
    // Two events were recorded but one warning is expected, so a lasting failure does not fill the
    // log with a line per event.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "missing"));
}

TEST_F(AnalyticsHubTest, WithoutADataFolderNothingIsWritten) {
    AnalyticsHub::setDataDir({});
    AnalyticsHub::record("app", "A", {});
    EXPECT_TRUE(AnalyticsHub::file().empty());
    EXPECT_EQ(AnalyticsHub::count("app"), 1u);
    EXPECT_FALSE(std::filesystem::exists(data.path() / AnalyticsHub::kFileName));
}

TEST_F(AnalyticsHubTest, HasMatchesNameServiceAndEveryGivenParameterAsText) {
    AnalyticsHub::record("social", "LevelEvents",
                         {AnalyticsParam::integer("level", 3), AnalyticsParam::text("Status", "LevelStart"),
                          AnalyticsParam::text("ModeName", "Ramp")});
    AnalyticsHub::record("app", "LevelStart", {AnalyticsParam::text("Ramp", "3")});

    EXPECT_TRUE(AnalyticsHub::has("social", "LevelEvents"));
    EXPECT_TRUE(AnalyticsHub::has("social", "LevelEvents", {{"level", "3"}}));
    EXPECT_TRUE(AnalyticsHub::has("social", "LevelEvents", {{"ModeName", "Ramp"}, {"level", "3"}}));
    // Values are compared as text, not as numbers, so "03" does not match "3".
    EXPECT_FALSE(AnalyticsHub::has("social", "LevelEvents", {{"level", "03"}}));
    EXPECT_FALSE(AnalyticsHub::has("social", "LevelEvents", {{"level", "3"}, {"Status", "LevelComplete"}}));
    // A parameter that is absent is not the same as one with an empty value.
    EXPECT_FALSE(AnalyticsHub::has("social", "LevelEvents", {{"Missing", ""}}));
    EXPECT_FALSE(AnalyticsHub::has("app", "LevelEvents"));
    // Event names are case-sensitive.
    EXPECT_FALSE(AnalyticsHub::has("social", "levelevents"));
    EXPECT_TRUE(AnalyticsHub::has("app", "LevelStart", {{"Ramp", "3"}}));

    EXPECT_EQ(AnalyticsHub::count("social"), 1u);
    EXPECT_EQ(AnalyticsHub::count("app"), 1u);
    EXPECT_EQ(AnalyticsHub::count("game"), 0u);
    EXPECT_EQ(AnalyticsHub::describe("app"), "LevelStart Ramp=3");
    EXPECT_EQ(AnalyticsHub::describe("game"), "(no events)");
}

TEST_F(AnalyticsHubTest, MemoryDropsTheOldestEventsButCountsStayWhole) {
    AnalyticsHub::setDataDir({});
    // Five more than memory may hold, so at least the first five events have to go.
    const size_t n = AnalyticsHub::kMemoryCapacity + 5;
    for (size_t i = 0; i < n; ++i) AnalyticsHub::record("app", "E" + std::to_string(i), {});
    const auto& kept = AnalyticsHub::events();
    // The size is given as an upper bound because dropping may remove more than one event at a
    // time; the test does not fix how many remain.
    ASSERT_LE(kept.size(), AnalyticsHub::kMemoryCapacity);
    ASSERT_LT(kept.size(), n);
    // what memory still holds is the newest run, in order
    for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].name, "E" + std::to_string(n - kept.size() + i));
    // The count covers all recorded events, so it is kept apart from the list and does not shrink
    // with it.
    EXPECT_EQ(AnalyticsHub::count("app"), n);
}

}  // namespace
