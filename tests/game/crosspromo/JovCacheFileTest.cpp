// The cache file: what is saved reads back the same, laid out as the interop-checked
// mirror lays it out, and anything that is not such a file reads as nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/serial/nrbf/NrbfFile.h"
#include "engine/serial/nrbf/NrbfWriter.h"
#include "game/crosspromo/JOV_Lib/JOV_Ads.h"
#include "game/crosspromo/JOV_Lib/JOV_DataGraph.h"
#include "interop/JovGameRecords.h"

using namespace stunts;

namespace {

namespace fs = std::filesystem;
using JOV_Lib::JOV_Ads;
using JOV_Lib::JOV_Data;
using JOV_Lib::JOV_DataGraph;

// Builds data meant to strain the format: non-ASCII text, the string "gp-video" in both the
// settings and a game, a name listed twice, and icon lists of 2, 0 and 5 entries. The gameList
// ends up with 7 games (2 named ones plus 5 from the loop).
JOV_Data sample() {
    JOV_Data d;
    d.remoteSettings_JOV.videoAdsGP = "gp-video";
    d.remoteSettings_JOV.mediationGPBanner = "ca-app-pub-0000/7777";
    d.remoteSettings_JOV.creativeGroup = "Méga Rampe ✓";
    d.appsList.gameList.push_back({"Skyway Stunts", "https://play.store.test/x?id=a", "", {"u1", "u2"}});
    d.appsList.gameList.push_back({"Harbor Rush", "gp-video", "gp-video", {}});  // repeated strings, no icons
    for (int i = 0; i < 5; ++i)
        d.appsList.gameList.push_back({"Game " + std::to_string(i), "", "", {"a", "b", "c", "d", "e"}});
    d.creativeGroup.appNames_GP = {"Harbor Rush", "Skyway Stunts", "Harbor Rush"};
    return d;
}

// The data directory is moved to a fresh temporary one before a test runs, so JOV_Ads::filePath()
// resolves inside it and the file count below sees nothing but what the test wrote.
class JovCacheFile : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        // Cleared because one test asserts that the log is empty, which lines left by earlier
        // tests would break.
        sky::Log::clear();
        sky::Paths::setDataDir(dir.path());
    }
    // The stream is a temporary that dies at the semicolon, so the bytes are flushed and the file
    // closed before GetData opens it. Binary mode keeps newline bytes untranslated.
    void writeRaw(const std::string& bytes) { std::ofstream(JOV_Ads::filePath(), std::ios::binary) << bytes; }
    skytest::TempDir dir;
};

TEST_F(JovCacheFile, SavedDataReadsBackWithTheMirroredLayout) {
    // The default value goes first, so sample() is then saved over an existing file; that is why
    // one file is expected at the end although two saves were made.
    for (const JOV_Data& d : {JOV_Data{}, sample()}) {
        ASSERT_EQ(JOV_Ads::SaveJOV_DataFile(d), "");
        std::optional<JOV_Data> back = JOV_Ads::GetData();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, d);
        // Byte for byte what the mirror writes, whose files the platform's formatter reads.
        EXPECT_EQ(sky::NrbfWriter::write(JOV_DataGraph::toGraph(d)).bytes,
                  sky::NrbfWriter::write(jovtest::toGraph(jovtest::mirror(d))).bytes);
    }
    EXPECT_EQ(JOV_Ads::filePath(), dir.path() / "JOV_SettingsFile.jov");
    // The temporary file of the atomic write is gone.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(JovCacheFile, NothingWithoutAFileAndNothingFromAForeignOne) {
    // A missing file is the normal first start: no data and no log line, unlike the unusable files
    // further down, which must set an error and log.
    EXPECT_FALSE(JOV_Ads::GetData());
    EXPECT_TRUE(sky::Log::lines().empty());

    const std::vector<uint8_t> bytes = sky::NrbfWriter::write(JOV_DataGraph::toGraph(sample())).bytes;
    // Built from iterators so that zero bytes in the binary data are kept; the truncated case then
    // holds a genuine beginning that breaks off halfway.
    const std::string good(bytes.begin(), bytes.end());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"text", "{\"remoteSettings_JOV\": {}}"}, {"truncated", good.substr(0, good.size() / 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(c.bytes);
        std::string error;
        EXPECT_FALSE(JOV_Ads::GetData(error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(sky::Log::contains("JOV cache file unusable"));
    }

    // A well-formed graph of another class.
    sky::NrbfGraph other;
    auto cls = sky::NrbfGraph::makeClass("JOV_Lib.Other", JOV_DataGraph::kLibrary, {{"x", sky::NrbfType::string()}});
    other.setRoot(sky::NrbfValue::ref(other.addObject(cls, {sky::NrbfValue::string("x")})));
    // Saved through the real writer, so the bytes parse and the refusal has to come from the check
    // of the root's class.
    ASSERT_EQ(sky::NrbfFile::save(JOV_Ads::filePath(), other), "");
    std::string error;
    EXPECT_FALSE(JOV_Ads::GetData(error));
    EXPECT_NE(error.find("the root is not a JOV_Data"), std::string::npos) << error;
}

TEST_F(JovCacheFile, NullMembersReadEmptyAndWrongShapesDoNot) {
    // The root's members as null, as another writer may leave them.
    sky::NrbfGraph g = JOV_DataGraph::toGraph(sample());
    // A reference into g, so the edits below change the very graph that fromGraph reads.
    sky::NrbfNode& root = g.node(g.root().asRef());
    root.values[1] = sky::NrbfValue();  // appsList
    std::string error;
    std::optional<JOV_Data> d = JOV_DataGraph::fromGraph(g, error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->appsList.gameList.empty());
    EXPECT_EQ(d->remoteSettings_JOV, sample().remoteSettings_JOV);

    // appsList is still null here and has just been accepted, so the error must name
    // creativeGroup: a null member reads as empty, a string in place of an object is refused.
    root.values[2] = sky::NrbfValue::string("not a group");
    EXPECT_FALSE(JOV_DataGraph::fromGraph(g, error));
    EXPECT_EQ(error, "creativeGroup is not a JOV_Lib.CreativeGroup");
}

}  // namespace
