/*
 * Feeds the reader byte streams and checks the graph or the error that comes back. Most streams
 * are put together record by record with StreamBuilder; the truncation test cuts up a stored file
 * instead. Malformed input must give a false result with a message that starts with a byte offset.
 * The last test keeps one valid stream and tightens one limit at a time, so a refusal can only
 * come from that limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StreamBuilder.h"
#include "engine/serial/nrbf/NrbfReader.h"

namespace {

using sky::NrbfReader;

// The path is built from this source file's own location, so the working directory does not
// matter. A file that cannot be opened gives an empty vector, which the caller's size check
// catches.
std::vector<uint8_t> formatterFile(const char* name) {
    auto path = std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(NrbfReader, ResolvesReferencesInAnyOrder) {
    // The root refers forward to a string and to an object defined after it; the object
    // refers back to the root.
    StreamBuilder s;
    s.header(5);
    // Record 4 defines object 5, a class "Pair" with members a and b, both of type 2 (object).
    // Their values are references to ids 7 and -3, neither of which has been defined yet; ids may
    // be negative.
    s.u8(4).i32(5).str("Pair").i32(2).str("a").str("b").u8(2).u8(2).ref(7).ref(-3);
    s.box(-3).ref(5);
    s.string(7, "later");
    s.end();
    sky::NrbfReadResult r = NrbfReader::read(s.bytes);
    ASSERT_TRUE(r) << r.error;
    const sky::NrbfGraph& g = *r.graph;
    EXPECT_EQ(g.member(g.root(), "a")->asString(), "later");
    const sky::NrbfValue& b = *g.member(g.root(), "b");
    // Compares references, not contents: the v of object -3 must point at the very node that is
    // the root.
    EXPECT_EQ(*g.member(b, "v"), g.root());
}

TEST(NrbfReader, EveryTruncationOfAFileIsAnError) {
    std::vector<uint8_t> bytes = formatterFile("mono_catalogue.jov");
    ASSERT_GT(bytes.size(), 1000u);
    ASSERT_TRUE(NrbfReader::read(bytes));
    // Runs from the empty prefix to one byte short of the whole file, which was accepted just
    // above. A cut that falls exactly between two records must fail too, since the end record is
    // then absent.
    for (size_t n = 0; n < bytes.size(); ++n) {
        sky::NrbfReadResult r = NrbfReader::read(std::span(bytes.data(), n));
        ASSERT_FALSE(r) << "a prefix of " << n << " bytes was accepted";
        ASSERT_FALSE(r.error.empty());
    }
}

TEST(NrbfReader, MalformedStreamsGiveClearErrors) {
    struct Case {
        const char* what;
        StreamBuilder stream;
        const char* error;  // part of the expected message
    };
    // The lambda returns by value, so the builder is copied before the temporary it was chained on
    // is destroyed. The header names object 1 as the root.
    auto start = [] { return StreamBuilder().header(); };
    // Each box becomes the value of v in the box before it, which gives 100 levels; the innermost
    // v is a null record (10).
    auto nested = [] {
        StreamBuilder s = StreamBuilder().header();
        for (int i = 1; i <= 100; ++i) s.box(i);
        s.u8(10);
        return s.end();
    };
    // Each row breaks one rule, and its last field is a fragment of the message, so wording may
    // change around it. In the null run row the array has 2 slots and the run claims 3. The 2^31-1
    // row is a few bytes long but asks for a huge array, so the limit has to be checked against
    // the declared length. The overlong string length is FF FF FF FF 7F: five groups of seven bits
    // make 35 bits, more than a 32-bit length can hold.
    const Case cases[] = {
        {"no header", StreamBuilder().end(), "header"},
        {"other version", StreamBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "version"},
        {"no message end", start().box(1).u8(10), "ends before"},
        {"data after the end", start().box(1).u8(10).end().u8(0), "follows"},
        {"string longer than the stream", start().u8(6).i32(1).u8(100).u8('a').end(), "runs past"},
        {"string length of six bytes", start().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end(),
         "out of range"},
        {"array of 2^31-1 nulls", start().stringArray(1, 0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(), "limit"},
        {"null run past the array", start().stringArray(1, 2).u8(13).u8(3).end(), "past the array"},
        {"empty null run", start().stringArray(1, 2).u8(13).u8(0).end(), "empty run"},
        {"negative length", start().stringArray(1, -1).end(), "negative"},
        {"primitive array past the end", start().u8(15).i32(1).i32(1000).u8(8).i32(0).end(), "runs past"},
        {"unknown primitive type", start().u8(15).i32(1).i32(1).u8(4).u8(0).end(), "primitive type"},
        {"string as a primitive", start().box(1).u8(8).u8(18).str("x").end(), "primitive type"},
        {"id defined twice", start().box(1).string(1, "x").end(), "twice"},
        {"object id 0", start().box(0).u8(10).end(), "id 0"},
        {"dangling reference", start().box(1).ref(5).end(), "never defines"},
        {"root missing", StreamBuilder().header(9).box(1).u8(10).end(), "root object 9"},
        {"class reused before it is read", start().u8(1).i32(1).i32(7).end(), "not a class record"},
        {"library used before it is defined", start().u8(5).i32(1).str("C").i32(0).i32(3).end(), "library 3"},
        {"unknown member type", start().u8(4).i32(1).str("C").i32(1).str("m").u8(9).end(), "member type"},
        {"member count past the end", start().u8(4).i32(1).str("C").i32(1000000).end(), "member count"},
        {"null run for a member", start().box(1).u8(13).u8(2).end(), "run of nulls"},
        {"method call record", start().u8(21).end(), "cannot stand"},
        {"unknown record in a member", start().box(1).u8(99).end(), "cannot stand for a value"},
        {"single array of rank 2", start().u8(7).i32(1).u8(0).i32(2).i32(1).i32(1).u8(1).end(), "rank"},
        {"bad UTF-8 char", start().u8(15).i32(1).i32(1).u8(3).u8(0xC0).u8(0x20).end(), "UTF-8"},
        {"nesting too deep", nested(), "nested too deeply"},
    };
    for (const Case& c : cases) {
        sky::NrbfReadResult r = NrbfReader::read(c.stream.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.error.rfind("byte ", 0), 0u) << c.what << ": errors name the byte offset";
    }
}

TEST(NrbfReader, LimitsBoundWhatAStreamCanMake) {
    // Many references to one long string would copy it each time.
    StreamBuilder s = StreamBuilder().header();
    // An array of 200 slots: the string itself, then 199 references to it. The stream takes 2029
    // bytes but expands to 200 * 1000 = 200000 characters, twice the limit of 100000 set below.
    s.u8(16).i32(1).i32(200).string(2, std::string(1000, 'x'));
    for (int i = 1; i < 200; ++i) s.ref(2);
    s.end();
    ASSERT_TRUE(NrbfReader::read(s.bytes));
    sky::NrbfReadLimits tight;
    tight.maxStringBytes = 100000;
    sky::NrbfReadResult r = NrbfReader::read(s.bytes, tight);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("size limit"), std::string::npos) << r.error;

    // Back to the defaults first, so that the string limit cannot cause this failure. The array's
    // 200 elements alone exceed 100 values.
    tight = {};
    tight.maxValues = 100;
    r = NrbfReader::read(s.bytes, tight);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("limit"), std::string::npos) << r.error;

    tight = {};
    tight.maxInputBytes = 100;
    EXPECT_FALSE(NrbfReader::read(s.bytes, tight));
}

}  // namespace
