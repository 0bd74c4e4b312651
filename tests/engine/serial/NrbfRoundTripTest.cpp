/*
 * Writes graphs with the writer, reads the bytes back and compares the outcome with what went in.
 * Some graphs are built by hand, some come from sample data converted by the jovtest helpers, and
 * some from stored formatter files that must be reproduced exactly. Comparisons follow references
 * through the graph that was read, because references belong to the graph that made them. The
 * closing tests cover refusals: graphs the writer must turn down and lists whose shape does not
 * hold together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/serial/nrbf/NrbfReader.h"
#include "engine/serial/nrbf/NrbfWriter.h"
#include "interop/JovGraph.h"

namespace {

using sky::NrbfGraph;
using sky::NrbfPrimitive;
using sky::NrbfRef;
using sky::NrbfType;
using sky::NrbfValue;

// Files the platform's formatter wrote (kept with the fuzz corpus).
std::vector<uint8_t> formatterFile(const char* name) {
    auto path = std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Both steps are checked without stopping the test. If reading fails, an empty graph is returned,
// so callers that go on to dereference nodes assert on them first where a failure would otherwise
// crash.
NrbfGraph roundTrip(const NrbfGraph& g) {
    sky::NrbfWriteResult w = sky::NrbfWriter::write(g);
    EXPECT_TRUE(w.ok()) << w.error;
    sky::NrbfReadResult r = sky::NrbfReader::read(w.bytes);
    EXPECT_TRUE(r) << r.error;
    return r ? std::move(*r.graph) : NrbfGraph();
}

// The search resumes one byte after each hit, not after the whole match, so overlapping
// occurrences count as well.
size_t occurrences(const std::vector<uint8_t>& bytes, const std::string& text) {
    size_t n = 0;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
        ++n;
    return n;
}

// Keeps the tokens and drops the field labels, in the order given, so two data sets can be
// compared as plain string lists.
std::vector<std::string> tokenLines(const jovtest::JovData& d) {
    std::vector<std::string> lines;
    for (const auto& [field, token] : jovtest::tokens(d)) lines.push_back(token);
    return lines;
}

TEST(NrbfRoundTrip, CrossPromotionCacheComesBackFieldByField) {
    // Zero covers empty lists, and the larger counts make class shapes and strings recur across
    // games.
    for (size_t games : {0, 1, 5, 37}) {
        jovtest::JovData data = jovtest::sampleCatalogue(games);
        NrbfGraph back = roundTrip(jovtest::toGraph(data));
        std::string error;
        auto read = jovtest::fromGraph(back, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(tokenLines(*read), tokenLines(data)) << games << " games";
    }
}

TEST(NrbfRoundTrip, FormatterFilesReadAndWriteBackByteForByte) {
    for (const char* name : {"mono_small.jov", "mono_catalogue.jov"}) {
        std::vector<uint8_t> bytes = formatterFile(name);
        sky::NrbfReadResult r = sky::NrbfReader::read(bytes);
        ASSERT_TRUE(r) << name << ": " << r.error;
        sky::NrbfWriteResult w = sky::NrbfWriter::write(*r.graph);
        ASSERT_TRUE(w.ok()) << w.error;
        // Stricter than comparing graphs: object ids, record order, string sharing and null runs
        // must all come out as they were in the file. A writer change that only renumbers ids
        // would still read back correctly, yet fail here.
        EXPECT_EQ(w.bytes, bytes) << name;
    }
    // The small one, field by field: "a", eleven empty strings, "g"; two games; one name listed.
    sky::NrbfReadResult r = sky::NrbfReader::read(formatterFile("mono_small.jov"));
    ASSERT_TRUE(r);
    std::string error;
    auto d = jovtest::fromGraph(*r.graph, error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->remote[0], "a");
    EXPECT_EQ(d->remote[5], "");
    EXPECT_EQ(d->remote[12], "g");
    ASSERT_EQ(d->games.size(), 2u);
    // Capacity is kept apart from the count: two games sit in a backing array of four slots.
    // Losing it would change the bytes written back.
    EXPECT_EQ(d->gamesCapacity, 4);
    EXPECT_EQ(d->games[0].name, "Ga");
    EXPECT_EQ(d->games[0].imageUrls.items, (std::vector<std::string>{"u"}));
    EXPECT_EQ(d->games[0].imageUrls.capacity, 1);
    EXPECT_EQ(d->games[1].playStoreLink, "p");
    EXPECT_EQ(d->appNamesGP.items, (std::vector<std::string>{"Ga"}));
    EXPECT_EQ(d->appNamesGP.capacity, 4);
    EXPECT_TRUE(d->appNamesIOS.items.empty());
}

TEST(NrbfRoundTrip, WritesEachClassShapeAndEachStringOnce) {
    NrbfGraph g;
    // One class description is shared by the three objects, which lets the writer spell it out for
    // the first and refer to it for the others.
    auto game = NrbfGraph::makeClass("Game", "Lib, Version=1.0.0.0", {{"title", NrbfType::string()}});
    std::vector<NrbfValue> games;
    for (int i = 0; i < 3; ++i) games.push_back(NrbfValue::ref(g.addObject(game, {NrbfValue::string("repeated title")})));
    g.setRoot(NrbfValue::ref(g.addArray(NrbfType::object(), std::move(games))));
    sky::NrbfWriteResult w = sky::NrbfWriter::write(g);
    ASSERT_TRUE(w.ok()) << w.error;
    // The names and the title are chosen so that none contains another; otherwise the counts would
    // mix.
    EXPECT_EQ(occurrences(w.bytes, "Game"), 1u);
    EXPECT_EQ(occurrences(w.bytes, "repeated title"), 1u);
    EXPECT_EQ(occurrences(w.bytes, "Lib, Version"), 1u);

    NrbfGraph back = roundTrip(g);
    const sky::NrbfNode* array = back.find(back.root());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->values.size(), 3u);
    // Sharing exists only in the bytes: after reading, each object yields the full title again.
    for (const NrbfValue& v : array->values) EXPECT_EQ(back.member(v, "title")->asString(), "repeated title");
}

TEST(NrbfRoundTrip, ListSlotsPastTheSizeAreNullRuns) {
    struct Case {
        size_t items;
        int32_t capacity;
        std::vector<uint8_t> tail;  // what follows the last item
    };
    // The empty slots are capacity minus items: 4 - 3 = 1 gives a single null record, 10 - 3 = 7 a
    // run with a one-byte count. 300 - 1 = 299 does not fit in a byte, so the count takes four
    // bytes, lowest first: 0x2B + 1 * 256 = 43 + 256 = 299.
    const Case cases[] = {
        {3, 4, {0x0A}},                    // one null
        {3, 10, {0x0D, 7}},                // a short run
        {1, 300, {0x0E, 0x2B, 1, 0, 0}},   // a long run: 299 nulls
    };
    for (const Case& c : cases) {
        NrbfGraph g;
        std::vector<NrbfValue> items(c.items, NrbfValue::string("x"));
        g.setRoot(NrbfValue::ref(g.addList(NrbfType::string(), items, c.capacity)));
        sky::NrbfWriteResult w = sky::NrbfWriter::write(g);
        ASSERT_TRUE(w.ok());
        std::vector<uint8_t> expectedEnd = c.tail;
        expectedEnd.push_back(0x0B);  // message end
        // The comparison below walks backwards over as many bytes as expectedEnd has, so the
        // output must be at least that long. It also relies on the backing array being the last
        // record before the message end.
        ASSERT_GE(w.bytes.size(), expectedEnd.size());
        EXPECT_TRUE(std::equal(expectedEnd.rbegin(), expectedEnd.rend(), w.bytes.rbegin())) << c.capacity;

        NrbfGraph back = roundTrip(g);
        auto read = back.listItems(back.root());
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, items);
        // Two views of one list: listItems stops at the list's size, while the backing array still
        // holds the null slots up to the capacity.
        EXPECT_EQ(back.find(*back.member(back.root(), "_items"))->values.size(), static_cast<size_t>(c.capacity));
    }
}

TEST(NrbfRoundTrip, SharedAndCyclicReferencesKeepTheirShape) {
    NrbfGraph g;
    auto node = NrbfGraph::makeClass("Node", "", {{"self", NrbfType::object()}, {"other", NrbfType::object()}});
    // Object a starts with nulls because b does not exist yet. Once both have references, a's
    // members are filled in, which closes the cycle a -> a and a -> b -> a.
    NrbfRef a = g.addObject(node, {NrbfValue(), NrbfValue()});
    NrbfRef b = g.addObject(node, {NrbfValue::ref(a), NrbfValue::ref(a)});
    g.node(a).values = {NrbfValue::ref(a), NrbfValue::ref(b)};
    g.setRoot(NrbfValue::ref(a));

    NrbfGraph back = roundTrip(g);
    // Two nodes show that the shared object was not duplicated on the way, and that the cycle did
    // not make the writer or reader loop.
    EXPECT_EQ(back.nodeCount(), 2u);
    const NrbfValue& root = back.root();
    EXPECT_EQ(*back.member(root, "self"), root);
    const NrbfValue& other = *back.member(root, "other");
    EXPECT_NE(other, root);
    EXPECT_EQ(*back.member(other, "self"), root);
    EXPECT_EQ(*back.member(other, "other"), root);
}

TEST(NrbfRoundTrip, EveryPrimitiveAndArrayShapeSurvives) {
    // A NaN is unequal to itself as a double, so the check on this value can pass only if values
    // compare by their bits. The low bits 0x123 show whether the payload survives.
    const double nan = std::bit_cast<double>(0x7FF8000000000123ull);
    // Mostly edge values. Signed types given through primitive() take the raw bit pattern: 0x80 is
    // -128 as an SByte and 0x8000 is -32768 as an Int16. The Char 0x20AC needs three bytes in
    // UTF-8, and -0.0f differs from 0.0f only in its sign bit.
    std::vector<std::pair<NrbfPrimitive, NrbfValue>> prims = {
        {NrbfPrimitive::Boolean, NrbfValue::boolean(true)},
        {NrbfPrimitive::Byte, NrbfValue::primitive(NrbfPrimitive::Byte, 255)},
        {NrbfPrimitive::SByte, NrbfValue::primitive(NrbfPrimitive::SByte, 0x80)},
        {NrbfPrimitive::Char, NrbfValue::primitive(NrbfPrimitive::Char, 0x20AC)},
        {NrbfPrimitive::Decimal, NrbfValue::decimal("-79228162514264337593543950335")},
        {NrbfPrimitive::Double, NrbfValue::float64(nan)},
        {NrbfPrimitive::Single, NrbfValue::float32(-0.0f)},
        {NrbfPrimitive::Int16, NrbfValue::primitive(NrbfPrimitive::Int16, 0x8000)},
        {NrbfPrimitive::UInt16, NrbfValue::primitive(NrbfPrimitive::UInt16, 0xFFFF)},
        {NrbfPrimitive::Int32, NrbfValue::int32(std::numeric_limits<int32_t>::min())},
        {NrbfPrimitive::UInt32, NrbfValue::primitive(NrbfPrimitive::UInt32, 0xFFFFFFFF)},
        {NrbfPrimitive::Int64, NrbfValue::int64(std::numeric_limits<int64_t>::min())},
        {NrbfPrimitive::UInt64, NrbfValue::primitive(NrbfPrimitive::UInt64, ~0ull)},
        {NrbfPrimitive::TimeSpan, NrbfValue::primitive(NrbfPrimitive::TimeSpan, 900000000)},
        {NrbfPrimitive::DateTime, NrbfValue::primitive(NrbfPrimitive::DateTime, 0x48D78F306D3B0080ull)},
    };
    NrbfGraph g;
    std::vector<std::pair<std::string, NrbfType>> members;
    std::vector<NrbfValue> values;
    // Adds each value twice, so primitive i lands at index 2i under its own type and at 2i + 1 as
    // an object. The check after the round trip depends on this layout.
    for (size_t i = 0; i < prims.size(); ++i) {
        members.emplace_back("raw" + std::to_string(i), NrbfType::primitiveType(prims[i].first));
        values.push_back(prims[i].second);
        members.emplace_back("boxed" + std::to_string(i), NrbfType::object());  // written as a typed record
        values.push_back(prims[i].second);
    }
    sky::NrbfNode grid;
    grid.kind = sky::NrbfNode::Kind::Array;
    grid.elementType = NrbfType::primitiveType(NrbfPrimitive::Int32);
    grid.shape = sky::NrbfArrayShape::RectangularOffset;
    // Two rows of three need exactly 2 * 3 = 6 values. With lower bounds 1 and -1 the index ranges
    // are 1 to 2 and -1 to 1, so a lost or swapped bound shows up.
    grid.lengths = {2, 3};
    grid.lowerBounds = {1, -1};
    for (int i = 0; i < 6; ++i) grid.values.push_back(NrbfValue::int32(i * 11));
    members.emplace_back("grid", NrbfType::systemClass("System.Int32[,]"));
    values.push_back(NrbfValue::ref(g.addNode(grid)));
    // Null and the empty string stand side by side because they must stay distinct.
    NrbfRef inner = g.addArray(NrbfType::string(), {NrbfValue::string("a"), NrbfValue(), NrbfValue::string("")});
    sky::NrbfNode jagged;
    jagged.kind = sky::NrbfNode::Kind::Array;
    jagged.elementType = NrbfType::stringArray();
    jagged.shape = sky::NrbfArrayShape::Jagged;
    jagged.lengths = {2};
    // One slot refers to the array above and the other is null, so an absent row must survive as
    // well.
    jagged.values = {NrbfValue::ref(inner), NrbfValue()};
    members.emplace_back("jagged", NrbfType::systemClass("System.String[][]"));
    values.push_back(NrbfValue::ref(g.addNode(jagged)));
    members.emplace_back("bytes", NrbfType::primitiveArray(NrbfPrimitive::Byte));
    values.push_back(NrbfValue::ref(g.addArray(NrbfType::primitiveType(NrbfPrimitive::Byte),
                                               {NrbfValue::primitive(NrbfPrimitive::Byte, 1)})));
    members.emplace_back("text", NrbfType::string());
    values.push_back(NrbfValue());
    auto cls = NrbfGraph::makeClass("Everything", "", std::move(members));
    // The values are passed without a move because the comparisons below still need them. The
    // member list was moved into the class, so names are read from the class of the node that came
    // back.
    g.setRoot(NrbfValue::ref(g.addObject(cls, values)));

    NrbfGraph back = roundTrip(g);
    const sky::NrbfNode* root = back.find(back.root());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->values.size(), values.size());
    // Only the first 15 * 2 = 30 members hold plain values. Those after them are mostly
    // references, whose numbers may differ in the new graph, so they are followed to their nodes
    // instead.
    for (size_t i = 0; i < prims.size() * 2; ++i) EXPECT_EQ(root->values[i], values[i]) << root->cls->memberNames[i];
    const sky::NrbfNode* gridBack = back.find(*root->member("grid"));
    ASSERT_NE(gridBack, nullptr);
    EXPECT_EQ(gridBack->shape, grid.shape);
    EXPECT_EQ(gridBack->lengths, grid.lengths);
    EXPECT_EQ(gridBack->lowerBounds, grid.lowerBounds);
    EXPECT_EQ(gridBack->values, grid.values);
    const sky::NrbfNode* jaggedBack = back.find(*root->member("jagged"));
    ASSERT_NE(jaggedBack, nullptr);
    EXPECT_EQ(jaggedBack->shape, sky::NrbfArrayShape::Jagged);
    EXPECT_EQ(back.find(jaggedBack->values[0])->values, g.node(inner).values);
    EXPECT_TRUE(root->member("text")->isNull());
}

TEST(NrbfRoundTrip, AStringRootRoundTrips) {
    NrbfGraph g;
    // The root here is a bare string, so the graph has no node at all and the writer cannot count
    // on finding one.
    g.setRoot(NrbfValue::string("just text"));
    EXPECT_EQ(roundTrip(g).root().asString(), "just text");
}

TEST(NrbfWriter, RefusesGraphsTheFormatCannotHold) {
    // One Int32 member serves three of the cases below: given no value, given an Int64, and given
    // a string.
    auto one = NrbfGraph::makeClass("One", "", {{"n", NrbfType::primitiveType(NrbfPrimitive::Int32)}});
    struct Case {
        const char* what;
        std::function<void(NrbfGraph&)> build;
    };
    // Each row's function spoils a fresh, empty graph in one way; the null root row leaves it
    // untouched. The graph calls accept these states, so it is the writer that has to check them.
    // In the char row, 0x1F600 lies above 0xFFFF and would need two UTF-16 code units where a char
    // holds one. In the last row the length says 2 but there is a single element.
    const Case cases[] = {
        {"null root", [](NrbfGraph&) {}},
        {"primitive root", [](NrbfGraph& g) { g.setRoot(NrbfValue::int32(1)); }},
        {"root outside the graph", [](NrbfGraph& g) { g.setRoot(NrbfValue::ref(NrbfRef{3})); }},
        {"dangling member", [&](NrbfGraph& g) {
             auto box = NrbfGraph::makeClass("Box", "", {{"v", NrbfType::object()}});
             g.setRoot(NrbfValue::ref(g.addObject(box, {NrbfValue::ref(NrbfRef{9})})));
         }},
        {"member count", [&](NrbfGraph& g) { g.setRoot(NrbfValue::ref(g.addObject(one, {}))); }},
        {"primitive of another type", [&](NrbfGraph& g) {
             g.setRoot(NrbfValue::ref(g.addObject(one, {NrbfValue::int64(1)})));
         }},
        {"string in a primitive member", [&](NrbfGraph& g) {
             g.setRoot(NrbfValue::ref(g.addObject(one, {NrbfValue::string("1")})));
         }},
        {"char beyond one code unit", [&](NrbfGraph& g) {
             g.setRoot(NrbfValue::ref(g.addArray(NrbfType::primitiveType(NrbfPrimitive::Char),
                                                 {NrbfValue::primitive(NrbfPrimitive::Char, 0x1F600)})));
         }},
        {"lengths that do not match the elements", [&](NrbfGraph& g) {
             NrbfRef a = g.addArray(NrbfType::object(), {NrbfValue()});
             g.node(a).lengths = {2};
             g.setRoot(NrbfValue::ref(a));
         }},
    };
    for (const Case& c : cases) {
        NrbfGraph g;
        c.build(g);
        sky::NrbfWriteResult w = sky::NrbfWriter::write(g);
        EXPECT_FALSE(w.ok()) << c.what;
        EXPECT_FALSE(w.error.empty()) << c.what;
    }
}

TEST(NrbfGraph, ListItemsChecksTheListShape) {
    NrbfGraph g;
    NrbfRef list = g.addList(NrbfType::string(), {NrbfValue::string("a")});
    EXPECT_EQ(g.listItems(NrbfValue::ref(list))->size(), 1u);
    // One item with no capacity given gets a backing array of four slots, and that four is what
    // the size of 5 further down exceeds.
    EXPECT_EQ(g.find(*g.member(NrbfValue::ref(list), "_items"))->values.size(), 4u);  // grown capacity
    EXPECT_TRUE(g.listItems(NrbfValue())->empty());  // a null list reads as empty
    // Unlike the null list above, a value that is no list, or a reference to no node, gives an
    // unset result. Callers can thus tell an empty list from a broken one.
    EXPECT_FALSE(g.listItems(NrbfValue::string("a")));
    EXPECT_FALSE(g.listItems(NrbfValue::ref(NrbfRef{99})));
    // Slot 1 of a list node is its _size; the items array itself is left as it was.
    g.node(list).values[1] = NrbfValue::int32(5);  // _size past the backing array
    EXPECT_FALSE(g.listItems(NrbfValue::ref(list)));
    // Empty lists of one item type share their backing array, as the platform's do.
    NrbfRef e1 = g.addList(NrbfType::string(), {});
    NrbfRef e2 = g.addList(NrbfType::string(), {});
    // Equal references mean one node, not two arrays that look alike, so a change to that node
    // would reach both lists.
    EXPECT_EQ(*g.member(NrbfValue::ref(e1), "_items"), *g.member(NrbfValue::ref(e2), "_items"));
}

}  // namespace
