// The cache file against the platform's binary formatter, run under mono: our file must
// deserialize there, the formatter's file must read here, field by field, and for the
// same data both must be the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "interop/JovGameRecords.h"
#include "engine/serial/nrbf/AtomicFile.h"
#include "engine/serial/nrbf/NrbfFile.h"
#include "engine/serial/nrbf/NrbfReader.h"
#include "engine/serial/nrbf/NrbfWriter.h"
#include "support/TestSupport.h"
#include "engine/core/Paths.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/crosspromo/JOV_Ads.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings.h"
#include "game/state/Prefs.h"

using namespace stunts;

namespace {

namespace fs = std::filesystem;

// Runs the C# program with its arguments; returns its exit status.
int runJov(const std::vector<std::string>& args) {
    // These strings own the characters that raw points into, so argv must not change once raw has
    // been filled.
    std::vector<std::string> argv = {SKYWAY_MONO, SKYWAY_JOV_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    raw.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(raw[0], raw.data());
        // Reached only if execv failed. _exit ends the child without running the exit handlers and
        // buffered output it shares with the test process. 127 is the shell's usual status for a
        // program that could not be run.
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait and, on the next line, a child ended by a signal all give -1,
    // so callers that expect 0 treat them as failures.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes one token per line and no field names, so the program on the other side depends on the
// order of tokens(). A token must not contain a line break, or it would be read as two.
void writeTokens(const fs::path& path, const jovtest::JovData& d) {
    std::ofstream out(path);
    for (const auto& [field, token] : jovtest::tokens(d)) out << token << "\n";
}

// An empty string is written as an empty line, and getline keeps it, so the line count still
// matches the token count.
std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    // Binary mode keeps the bytes as they are, which the byte-for-byte comparison needs.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reports each differing field by its path.
void expectSameFields(const jovtest::JovData& expected, const std::vector<std::string>& actual) {
    auto fields = jovtest::tokens(expected);
    // The sizes must agree before the loop, which indexes actual by the number of expected fields.
    ASSERT_EQ(actual.size(), fields.size()) << "token count differs";
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(actual[i], fields[i].second) << "field " << fields[i].first;
}

// Gives data held here in the same form as a dump from the C# program, so one comparison serves
// both directions.
std::vector<std::string> tokenLines(const jovtest::JovData& d) {
    std::vector<std::string> lines;
    for (const auto& [field, token] : jovtest::tokens(d)) lines.push_back(token);
    return lines;
}

// The data sets both directions are checked with.
std::vector<jovtest::JovData> samples() {
    std::vector<jovtest::JovData> out;
    out.push_back(jovtest::JovData{});  // a fresh cache: every list empty, every string ""
    out.push_back(jovtest::sampleCatalogue(3));
    out.push_back(jovtest::sampleCatalogue(40));
    // 300 icons in one list: the spare slots need the long null-run record.
    jovtest::JovData big = jovtest::sampleCatalogue(1);
    // Only seven different strings fill the 300 places, so the same values come up many times
    // within one list.
    for (int i = 0; i < 300; ++i) big.games[0].imageUrls.items.push_back("u" + std::to_string(i % 7));
    // Some 400 of the 700 slots stay empty. The short null-run record counts in one byte, up to
    // 255, so it cannot cover them.
    big.games[0].imageUrls.capacity = 700;
    out.push_back(big);
    return out;
}

class MonoInterop : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test has its own directory. Within
    // a test the samples share it, hence the numbers in the file names.
    skytest::TempDir dir;
};

TEST_F(MonoInterop, OurFilesDeserializeInTheFormatter) {
    int n = 0;
    for (const jovtest::JovData& data : samples()) {
        SCOPED_TRACE("sample " + std::to_string(n));
        const fs::path file = dir.path() / ("ours" + std::to_string(n) + ".jov");
        // n goes up in the last name of the round, so the trace and both files carry the same
        // number.
        const fs::path dump = dir.path() / ("ours" + std::to_string(n++) + ".txt");
        // save returns an error text, and an empty one means success.
        ASSERT_EQ(sky::NrbfFile::save(file, jovtest::toGraph(data)), "");
        ASSERT_EQ(runJov({"read", file.string(), dump.string()}), 0);
        expectSameFields(data, readLines(dump));
    }
}

TEST_F(MonoInterop, FormatterFilesReadHere) {
    int n = 0;
    for (const jovtest::JovData& data : samples()) {
        SCOPED_TRACE("sample " + std::to_string(n));
        const fs::path input = dir.path() / ("in" + std::to_string(n) + ".txt");
        const fs::path file = dir.path() / ("theirs" + std::to_string(n++) + ".jov");
        writeTokens(input, data);
        ASSERT_EQ(runJov({"write", input.string(), file.string()}), 0);

        sky::NrbfReadResult read = sky::NrbfFile::load(file);
        // The graph is dereferenced below, so a failed load has to stop the test here with its
        // error.
        ASSERT_TRUE(read) << read.error;
        std::string error;
        std::optional<jovtest::JovData> back = jovtest::fromGraph(*read.graph, error);
        ASSERT_TRUE(back) << error;
        expectSameFields(data, tokenLines(*back));

        // Our writer lays out exactly what the formatter wrote, ids and references included.
        sky::NrbfWriteResult ours = sky::NrbfWriter::write(jovtest::toGraph(data));
        ASSERT_TRUE(ours.ok()) << ours.error;
        EXPECT_EQ(ours.bytes, readBytes(file));
    }
}

// The game's own cache file (JOV_Lib::JOV_Ads) both ways through the formatter.
TEST_F(MonoInterop, TheGamesCacheFileBothWays) {
    // The game works out its cache path from the data directory, so this keeps its file inside the
    // test's own folder.
    sky::Paths::setDataDir(dir.path());
    int n = 0;
    for (const jovtest::JovData& sampleData : samples()) {
        SCOPED_TRACE("sample " + std::to_string(n));
        const JOV_Lib::JOV_Data records = jovtest::gameRecords(sampleData);
        // The expected fields are taken from the game's records after conversion, so they describe
        // what the game really saves.
        const jovtest::JovData expected = jovtest::mirror(records);

        ASSERT_EQ(JOV_Lib::JOV_Ads::SaveJOV_DataFile(records), "");
        const fs::path dump = dir.path() / ("game" + std::to_string(n) + ".txt");
        ASSERT_EQ(runJov({"read", JOV_Lib::JOV_Ads::filePath().string(), dump.string()}), 0);
        expectSameFields(expected, readLines(dump));

        const fs::path input = dir.path() / ("game-in" + std::to_string(n++) + ".txt");
        writeTokens(input, sampleData);
        // The C# program writes over the game's own cache file, so GetData below reads the
        // formatter's version and not the one saved earlier in the round.
        ASSERT_EQ(runJov({"write", input.string(), JOV_Lib::JOV_Ads::filePath().string()}), 0);
        std::optional<JOV_Lib::JOV_Data> back = JOV_Lib::JOV_Ads::GetData();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, records);
    }
}

// A cache file the formatter wrote, no server answering: the boot's cross-promotion object
// copies its ad-unit ids into the store and starts the ads object.
TEST_F(MonoInterop, AFormatterCacheServesTheAdUnitIdsOffline) {
    skytest::EngineFixture engine;
    sky::Paths::setDataDir(dir.path());
    sky::KeyValueStore store(dir.path() / "prefs.db");
    // The current store is a plain pointer to this local object. It is cleared at the end of the
    // test, before the store goes out of scope.
    sky::KeyValueStore::setCurrent(&store);
    engine.writeResource("JOV_Settings", {{"dataAsset", "JOV_Settings_Data"},
                                          {"fields", {{"gameName", "Stunt Game 1"}, {"serverBaseAddress", "http://127.0.0.1:9/"}}}});
    engine.writeScene(0, "Boot", {{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    const fs::path input = dir.path() / "offline-in.txt";
    writeTokens(input, jovtest::sampleCatalogue(3));
    // The cache must be in place before the objects below run their first frame, as it is the only
    // source of the ids here.
    ASSERT_EQ(runJov({"write", input.string(), JOV_Lib::JOV_Ads::filePath().string()}), 0);

    sky::GameObject* ads = sky::createGameObject("Ads");
    // The ads object starts inactive, so finding it active later proves that the cross-promotion
    // object switched it on.
    ads->setActive(false);
    sky::GameObject* jovObject = sky::createGameObject("JOV Manager");
    jovObject->addComponent<JOV_Lib::JOV_Settings>();
    jovObject->addComponent<stunts::JOV_Ads>()->adsManager = ads;
    engine.frames(2);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_EQ(Prefs::getString("AndroidRewarded", ""), "ca-app-pub-0000/6666");
    EXPECT_EQ(Prefs::getString("AndriodInterstitial", ""), "ca-app-pub-0000/5555");
    EXPECT_EQ(Prefs::getString("IosRewarded", ""), "ca-app-pub-0000/3333");
    EXPECT_EQ(Prefs::getString("RateURL", ""), "https://play.example.invalid/store/apps/details?id=com.maker.game1");
    sky::KeyValueStore::setCurrent(nullptr);
}

// Records outside the cache's own shapes, written by the formatter: every primitive,
// boxed values, an inline struct with a negative id, rectangular, jagged and mixed arrays,
// and a cycle back to the root.
TEST_F(MonoInterop, OtherShapesReadHereAndWriteBack) {
    const fs::path file = dir.path() / "zoo.bin";
    ASSERT_EQ(runJov({"zoo", file.string()}), 0);
    sky::NrbfReadResult read = sky::NrbfFile::load(file);
    ASSERT_TRUE(read) << read.error;
    const sky::NrbfGraph& g = *read.graph;
    const sky::NrbfValue& root = g.root();
    // Looks up a member of the root by name. A missing one is recorded as a failure and replaced
    // by a default value, so the remaining checks still run.
    auto m = [&](const char* name) {
        const sky::NrbfValue* v = g.member(root, name);
        EXPECT_NE(v, nullptr) << name;
        return v ? *v : sky::NrbfValue();
    };
    EXPECT_TRUE(m("flag").asBool());
    EXPECT_EQ(m("octet").asInt(), 200);
    EXPECT_EQ(m("small").asInt(), -100);
    // 0xE9 lies outside ASCII and takes two bytes in UTF-8, so this checks that a char is decoded
    // and not read as a single byte.
    EXPECT_EQ(m("letter").asInt(), 0xE9);
    EXPECT_EQ(m("shortValue").asInt(), -12345);
    EXPECT_EQ(m("ushortValue").asInt(), 54321);
    EXPECT_EQ(m("intValue").asInt(), -5);
    // This is too large for a signed 32-bit integer and would turn negative if it were read as
    // one.
    EXPECT_EQ(m("uintValue").asInt(), 4000000000);
    EXPECT_EQ(m("longValue").asInt(), -9000000000);
    // The value is above the signed 64-bit maximum of about 9.22e18, so it is compared as raw bits
    // and not through asInt.
    EXPECT_EQ(m("ulongValue").bits(), 18000000000000000000ull);
    EXPECT_EQ(m("single").asDouble(), 1.5);
    EXPECT_EQ(m("real").asDouble(), -2.25);
    // The decimal is compared as text, which keeps its digits exact where a double would round
    // them.
    EXPECT_EQ(m("money").text(), "12.345");
    EXPECT_EQ(m("span").asInt(), 900000000);  // 90 s in 100 ns ticks
    // Comparing whole values checks that the boxed number kept its int32 type as well as its 42.
    EXPECT_EQ(m("boxed"), sky::NrbfValue::int32(42));
    EXPECT_EQ(m("boxedText").asString(), "boxed");
    EXPECT_EQ(g.member(m("point"), "y")->asInt(), -4);
    const sky::NrbfNode* grid = g.find(m("grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->shape, sky::NrbfArrayShape::Rectangular);
    EXPECT_EQ(grid->lengths, (std::vector<int32_t>{2, 3}));
    // The values of the 2 by 3 grid lie in one row-major list, so index 5 is the last cell, row 1
    // and column 2.
    EXPECT_EQ(grid->values.at(5).asDouble(), 6.0);
    const sky::NrbfNode* jagged = g.find(m("jagged"));
    ASSERT_NE(jagged, nullptr);
    EXPECT_TRUE(jagged->values.at(1).isNull());
    // The outer array holds a reference to its inner array, which has to be looked up in the graph
    // before its items can be read.
    EXPECT_EQ(g.find(jagged->values.at(0))->values.at(1).asString(), "b");
    const sky::NrbfNode* mixed = g.find(m("mixed"));
    ASSERT_NE(mixed, nullptr);
    // The checks below index up to 5, so a shorter array must stop the test here.
    ASSERT_EQ(mixed->values.size(), 6u);
    EXPECT_EQ(mixed->values[1].asString(), "seven");
    EXPECT_TRUE(mixed->values[4].isNull());
    EXPECT_EQ(g.member(mixed->values[5], "x")->asInt(), 1);
    auto counts = g.listItems(m("counts"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->size(), 3u);
    // The cycle is kept as a reference to the root itself and not as a copy, so the two values are
    // equal.
    EXPECT_EQ(m("self"), root);

    // And what we write of it deserializes there into an equal object.
    const fs::path back = dir.path() / "zoo-back.bin";
    ASSERT_EQ(sky::NrbfFile::save(back, g), "");
    // The comparison runs in the C# program, which returns 0 when the object it reads back is
    // equal to its own.
    EXPECT_EQ(runJov({"zoo-check", back.string()}), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Without mono or the C# program, no interop test could run, so this is settled before gtest
    // starts.
    if (std::string(SKYWAY_MONO).empty() || std::string(SKYWAY_JOV_EXE).empty()) {
        std::printf("SKIPPED: mono or mcs was not found when the build was configured\n");
        // 77 is the exit status commonly used by test runners for a skipped test, so a missing
        // tool counts as neither a pass nor a failure.
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
