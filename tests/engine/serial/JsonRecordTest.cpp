/*
 * Checks how JSON text becomes a record and how its fields are read by name. Text goes through a
 * parsing helper, then through typed getters that hand back a default when a field is missing or
 * holds another type, so callers need no error handling after a good parse. Rejected text is
 * checked on the parse result itself, which must be false and carry a message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/serial/json/JsonRecord.h"

namespace {

using sky::JsonRecord;

// A failed parse is reported without stopping the test. An empty record then stands in for the
// unset one, so the getters that follow still have an object to run on.
JsonRecord parsed(const std::string& text) {
    sky::JsonParseResult r = JsonRecord::parse(text);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.record : JsonRecord();
}

TEST(JsonRecord, ReadsFieldsByNameWithDefaultsForMissingOnes) {
    JsonRecord r = parsed(R"({"videoAdsGP":"gp-1","creativeGroup":"Group A","extra":{"x":1}})");
    EXPECT_EQ(r.getString("videoAdsGP"), "gp-1");
    EXPECT_EQ(r.getString("creativeGroup"), "Group A");
    EXPECT_EQ(r.getString("videoAdsIOS"), "");
    EXPECT_TRUE(r.getStringList("appNames_GP").empty());
    EXPECT_TRUE(r.getRecordList("gameList").empty());
    EXPECT_FALSE(r.getRecord("missing").has("x"));
    EXPECT_TRUE(r.has("extra"));
    EXPECT_FALSE(r.has("videoAdsIOS"));
}

TEST(JsonRecord, ReadsNestedRecordLists) {
    JsonRecord apps = parsed(R"({"gameList":[
        {"name":"Game One","playStoreLink":"https://p/details?id=a","imageUrls":["i1","i2","i3"]},
        {"name":"Günther \u2713"},
        7]})");
    std::vector<JsonRecord> games = apps.getRecordList("gameList");
    // Asserted, not expected, because the lines below index into the list. The element 7 keeps its
    // place as a third record.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].getString("name"), "Game One");
    EXPECT_EQ(games[0].getStringList("imageUrls"), (std::vector<std::string>{"i1", "i2", "i3"}));
    EXPECT_EQ(games[0].getString("appStoreLink"), "");
    EXPECT_EQ(games[1].getString("name"), "G\xc3\xbcnther \xe2\x9c\x93");
    EXPECT_TRUE(games[1].getStringList("imageUrls").empty());
    EXPECT_EQ(games[2].getString("name"), "");  // not an object: an empty record
}

TEST(JsonRecord, FieldsOfAnotherTypeReadAsDefaults) {
    JsonRecord r = parsed(R"({"s":5,"list":"not a list","mixed":["a",null,3,"b"],"rec":[1],
                              "i":"7","f":2.0,"g":2.5,"big":18446744073709551615,"b":1,"t":true})");
    EXPECT_EQ(r.getString("s"), "");
    EXPECT_TRUE(r.getStringList("list").empty());
    // Elements of another type become empty strings instead of being dropped, so four elements
    // give four strings and positions stay in step.
    EXPECT_EQ(r.getStringList("mixed"), (std::vector<std::string>{"a", "", "", "b"}));
    EXPECT_FALSE(r.getRecord("rec").has("x"));
    EXPECT_EQ(r.getInt("i", -1), -1);
    // A float is read as an integer only when it is whole: 2.0 gives 2, while 2.5 gives the
    // default.
    EXPECT_EQ(r.getInt("f", -1), 2);
    EXPECT_EQ(r.getInt("g", -1), -1);
    EXPECT_EQ(r.getInt("big", -1), -1);
    EXPECT_EQ(r.getNumber("g"), 2.5);
    EXPECT_EQ(r.getBool("b", false), false);
    EXPECT_EQ(r.getBool("t", false), true);
}

TEST(JsonRecord, RejectsTextThatIsNotAJsonObject) {
    const char* cases[] = {
        "",                        // empty download
        "   ",                     //
        "<html>404</html>",        // an error page
        R"({"a":"b")",             // truncated
        R"({"a":"b"} trailing)",   // garbage after the object
        R"({"a":'b'})",            // not JSON quoting
        "{\"a\":\"\xff\"}",        // not UTF-8
        R"(["a","b"])",            // valid JSON, but not a record
        "42",
    };
    for (const char* text : cases) {
        sky::JsonParseResult r = JsonRecord::parse(text);
        EXPECT_FALSE(r) << "accepted: " << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    EXPECT_NE(JsonRecord::parse("[1]").error.find("object"), std::string::npos);
}

TEST(JsonRecord, AcceptsAByteOrderMarkAndSharesTheDocument) {
    JsonRecord outer = parsed("\xEF\xBB\xBF{\"inner\":{\"name\":\"x\"}}");
    JsonRecord inner = outer.getRecord("inner");
    outer = JsonRecord();  // the inner record keeps the document alive
    EXPECT_EQ(inner.getString("name"), "x");
    EXPECT_EQ(inner.json().size(), 1u);
}

}  // namespace
