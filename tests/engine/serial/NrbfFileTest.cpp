/*
 * Checks saving a graph to disk and loading it again, with the folder's entry count as proof that
 * no temporary file stays behind. A save reports by text, where an empty string means success, and
 * a load returns a result that is false on error. Failed writes must leave the earlier file
 * readable, and load errors must name the file concerned.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/serial/nrbf/AtomicFile.h"
#include "engine/serial/nrbf/NrbfFile.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

sky::NrbfGraph textGraph(const std::string& text) {
    sky::NrbfGraph g;
    g.setRoot(sky::NrbfValue::string(text));
    return g;
}

// Counts direct children only, so a folder with something inside it still adds one.
size_t entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(NrbfFile, SavesAndLoadsReplacingTheOldFile) {
    skytest::TempDir dir;
    const fs::path file = dir.path() / "JOV_SettingsFile.jov";
    ASSERT_EQ(sky::NrbfFile::save(file, textGraph("first")), "");
    ASSERT_EQ(sky::NrbfFile::save(file, textGraph("second")), "");
    sky::NrbfReadResult r = sky::NrbfFile::load(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.graph->root().asString(), "second");
    EXPECT_EQ(entries(dir.path()), 1u);  // no temporary file left behind
}

TEST(NrbfFile, AFailedSaveKeepsTheOldFile) {
    skytest::TempDir dir;
    const fs::path file = dir.path() / "cache.jov";
    ASSERT_EQ(sky::NrbfFile::save(file, textGraph("kept")), "");

    EXPECT_NE(sky::NrbfFile::save(file, sky::NrbfGraph()), "");  // nothing to write
    // The rename cannot replace a folder: the write fails after the temporary file was made.
    const fs::path folder = dir.path() / "folder";
    fs::create_directories(folder / "inside");
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_NE(sky::AtomicFile::write(folder, bytes), "");
    // The parent folder does not exist here. The count of 2 below also shows that the failed write
    // did not create it.
    EXPECT_NE(sky::AtomicFile::write(dir.path() / "missing" / "x.jov", bytes), "");

    EXPECT_EQ(sky::NrbfFile::load(file).graph->root().asString(), "kept");
    EXPECT_EQ(entries(dir.path()), 2u);  // the cache and the folder, no temporary files
}

TEST(NrbfFile, LoadErrorsNameTheFile) {
    skytest::TempDir dir;
    const fs::path missing = dir.path() / "none.jov";
    sky::NrbfReadResult r = sky::NrbfFile::load(missing);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("none.jov"), std::string::npos) << r.error;

    EXPECT_FALSE(sky::NrbfFile::load(dir.path()));  // a folder

    const fs::path junk = dir.path() / "junk.jov";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load reads it.
    std::ofstream(junk) << "this is not a cache file";
    r = sky::NrbfFile::load(junk);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("junk.jov"), std::string::npos) << r.error;

    // Replaces the junk with a valid file, so the size limit is the one reason left to refuse it:
    // 500 characters of text against 100 bytes of input.
    ASSERT_EQ(sky::NrbfFile::save(junk, textGraph(std::string(500, 'x'))), "");
    sky::NrbfReadLimits small;
    small.maxInputBytes = 100;
    r = sky::NrbfFile::load(junk, small);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("limit"), std::string::npos) << r.error;
}

}  // namespace
