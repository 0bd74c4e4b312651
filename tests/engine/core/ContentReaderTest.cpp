// Reading content into reflected records: every fault names the file and the key path,
// and nothing of a broken document is taken.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "engine/core/ContentReader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

using namespace sky;
using nlohmann::json;

namespace {

// Only the name must be present. A record without the other keys keeps the values the members
// start with, such as a weight of 1.
struct Network {
    std::string name;
    std::string appId;
    double weight = 1;
    static void reflect(RecordBuilder<Network>& r) {
        r.field("name", &Network::name).required();
        r.field("appId", &Network::appId);
        // A check returns an empty text to accept a value. Otherwise it returns what was wanted,
        // which the reader puts after "expected", as in "expected a weight above 0, got 0".
        r.field("weight", &Network::weight, [](double w) { return w > 0 ? "" : std::string("a weight above 0"); });
    }
};

// The document's shape need not match the struct's: the words "on" and "off" under "mode" fill a
// bool, and the nested "retry" object fills a member of this same struct.
struct Mediation {
    bool enabled = true;
    int retries = 3;
    std::vector<Network> networks;
    std::vector<std::string> tags;
    static void reflect(RecordBuilder<Mediation>& r) {
        r.flag("mode", &Mediation::enabled, "on", "off");
        // A section adds a level to the key path without a record type of its own, so a fault in
        // here is reported at retry.count.
        r.section("retry", [](RecordBuilder<Mediation>& s) { s.field("count", &Mediation::retries); });
        r.field("networks", &Mediation::networks);
        // The check takes one string, not the list: it runs for each element, and a fault names
        // the index, as in tags[1].
        r.field("tags", &Mediation::tags, [](const std::string& t) { return t.empty() ? "a tag that is not empty" : ""; });
    }
};

// A component whose field holds records, for the key path inside a scene's field.
class Mediator : public Component {
    SKY_TYPE(Mediator, Component)
public:
    std::vector<Network> networks;
};
SKY_REGISTER(Mediator) { t.field("networks", &Mediator::networks); }

// The third entry's appId is a number on purpose. The same text is read on its own and inside a
// scene, to show that both report the path networks[2].appId.
const char* kNetworks = R"([{"name": "house", "appId": "a1"}, {"name": "b", "appId": "b2"}, {"name": "c", "appId": 12}])";

// Runs text through parsing and reading and returns the message. Both steps get the file name, so
// a syntax error names the file just as a wrong type does. "accepted" matches none of the expected
// messages, so a text that wrongly passes fails its case.
std::string errorOf(const std::string& text) {
    Mediation m;
    try {
        readContent(m, parseContent(text, "ads_settings.json"), "ads_settings.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(ContentReader, ReadsNestedRecordsAndKeepsDefaultsForMissingKeys) {
    Mediation m;
    // The file name here is only a label for messages; the content comes from the string.
    readContent(m, json::parse(R"({"mode": "off", "retry": {"count": 5}, "networks": [{"name": "house", "weight": 2.5}],
                                   "tags": ["x"]})"), "f.json");
    EXPECT_FALSE(m.enabled);
    EXPECT_EQ(m.retries, 5);
    ASSERT_EQ(m.networks.size(), 1u);
    EXPECT_EQ(m.networks[0].name, "house");
    EXPECT_EQ(m.networks[0].appId, "");
    EXPECT_EQ(m.networks[0].weight, 2.5);

    Mediation defaults;
    // An empty object is valid because none of the top-level keys is required; a name is needed
    // only once a network is listed.
    readContent(defaults, json::object(), "f.json");
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ(defaults.retries, 3);
}

TEST(ContentReader, FaultsNameTheFileAndTheKeyPath) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {std::string(R"({"networks": )") + kNetworks + "}",
         "ads_settings.json: networks[2].appId: expected a string, got 12"},
        {R"({"networks": [{"name": "a"}, {"appId": "x"}]})", "ads_settings.json: networks[1].name: required but missing"},
        {R"({"networks": [{"name": "a", "appID": "x"}]})", "ads_settings.json: networks[0].appID: unknown key"},
        {R"({"network": []})", "ads_settings.json: network: unknown key"},
        {R"({"networks": {"name": "a"}})", "ads_settings.json: networks: expected an array, got {\"name\":\"a\"}"},
        {R"({"networks": [{"name": "a", "weight": 0}]})", "ads_settings.json: networks[0].weight: expected a weight above 0, got 0"},
        {R"({"tags": ["a", ""]})", "ads_settings.json: tags[1]: expected a tag that is not empty, got \"\""},
        {R"({"retry": {"count": "many"}})", "ads_settings.json: retry.count: expected a number, got \"many\""},
        {R"({"retry": 3})", "ads_settings.json: retry: expected an object with named fields, got 3"},
        {R"({"mode": true})", "ads_settings.json: mode: expected \"on\" or \"off\", got true"},
        {R"([])", "ads_settings.json: expected an object with named fields, got []"},
        {R"({"mode": )", "ads_settings.json: not valid JSON: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(errorOf(c.text).find(c.message), std::string::npos) << errorOf(c.text);
    }
}

TEST(ContentReader, ABrokenDocumentChangesNothing) {
    Mediation m;
    // 42 is neither the default 3 nor the document's 1, so it shows that the record was neither
    // reset nor partly filled. The fault sits in tags, the last field declared, after the valid
    // retry count.
    m.retries = 42;
    EXPECT_THROW(readContent(m, json::parse(R"({"retry": {"count": 1}, "tags": [3]})"), "f.json"), ContentError);
    EXPECT_EQ(m.retries, 42);
    EXPECT_TRUE(m.tags.empty());
}

TEST(ContentReader, AValueReadOnItsOwnIsNamedByItsKey) {
    std::vector<glm::vec4> line;
    try {
        // The root is a plain list without a key, so the third argument supplies the name the path
        // starts with. The true at [1][2] is not reported as a fault; the first one named is the
        // text at [1][3].
        readContent(line, json::parse(R"([[0, 0, 0, 1], [0, 0, true, "fast"]])"), "level_03.json", "drivingLine");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "level_03.json: drivingLine[1][3]: expected a number, got \"fast\"");
    }
    try {
        // Code that checks values after reading can raise its own fault in the same form: file,
        // key path, then reason.
        failContent("level_03.json", "drivingLine[4]", "the speed must be 0 or more");
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "level_03.json: drivingLine[4]: the speed must be 0 or more");
    }
}

TEST(ContentReader, ASceneFieldNamesTheKeyInsideTheField) {
    skytest::EngineFixture f;
    f.writeScene(0, "A", {{"objects", {{{"name", "ads"}, {"components", {{{"type", "Mediator"},
                                                                          {"fields", {{"networks", json::parse(kNetworks)}}}}}}}}}});
    try {
        SceneManager::loadSceneNow(0);
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // Inside a scene the path is longer: the object's name, then the component type and field,
        // then the place within the field's records.
        EXPECT_NE(std::string(e.what()).find("scene0.json, object \"ads\", field \"Mediator.networks[2].appId\": expected a string, got 12"),
                  std::string::npos)
            << e.what();
    }
}

// The engine's own content goes through the same reader: a wrong type is a content error
// naming the key, not a JSON library exception escaping the loader.
TEST(ContentReader, TheBuildListAndDataAssetsNameTheFaultyKey) {
    skytest::EngineFixture f;
    f.writeScene(0, "A", {{"objects", json::array()}});
    const auto list = f.assets() / "scenes" / "build.json";
    // Replaces the build list on disk with one whose second entry has a word for its index. The
    // first entry is valid, yet it must not be taken either.
    std::ofstream(list) << R"({"scenes": [{"index": 0, "name": "A", "file": "scene0.json"}, {"index": "one", "name": "B", "file": "b.json"}]})";
    try {
        SceneManager::loadBuildList(list);
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), list.string() + ": scenes[1].index: expected a number, got \"one\"");
    }
    EXPECT_EQ(SceneManager::buildList().size(), 1u);  // the list loaded before stays

    f.writeResource("Odd", {{"dataAsset", 7}});
    try {
        Resources::load("data", "Odd");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Odd.json: dataAsset: expected the name of a data asset class, got 7"),
                  std::string::npos)
            << e.what();
    }
}

// Unlike readContent, readSettingsFile does not pass the fault on: it logs it and returns a record
// with the defaults. The retry count of 9 is valid by itself, but the network without a name
// spoils the whole file, so retries is 3 and not 9.
TEST(ContentReader, ASettingsFileFallsBackToTheDefaultsWithALogLine) {
    Log::setEcho(false);
    Log::clear();
    skytest::TempDir dir;
    std::ofstream(dir.path() / "bad.json") << R"({"retry": {"count": 9}, "networks": [{}]})";
    Mediation m = readSettingsFile<Mediation>(dir.path() / "bad.json", "Mediation settings");
    EXPECT_EQ(m.retries, 3);
    EXPECT_TRUE(Log::contains("error: Mediation settings " + (dir.path() / "bad.json").string() +
                              ": networks[0].name: required but missing; using the defaults"));
    // A file that is not there also gives the defaults, with a log line of its own instead of a
    // key path.
    readSettingsFile<Mediation>(dir.path() / "none.json", "Mediation settings");
    EXPECT_TRUE(Log::contains("none.json not found; using the defaults"));
}

}  // namespace
