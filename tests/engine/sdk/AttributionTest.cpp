// The attribution stand-in treats ids and parameters from the server as outside input.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/attribution/Attribution.h"

namespace {

using sky::Attribution;

class AttributionTest : public ::testing::Test {
protected:
    // The recorded calls are static and outlive a test, so they are cleared before each one; the
    // checks on the number of calls depend on starting from zero.
    void SetUp() override { Attribution::reset(); }
};

TEST_F(AttributionTest, AClickHandsBackAStoreLinkWithTheParametersEncoded) {
    std::string link;
    Attribution::attributeAndOpenStore("com.example.game", "Native",
                                       {{"af_sub1", "Main Menu&x=1"}, {"custom_para", "Native"}},
                                       [&](const std::string& l) { link = l; });
    // The parameters are encoded twice. "Main Menu&x=1" first becomes Main%20Menu%26x%3D1, then
    // the whole referrer is encoded as one query value, turning each % into %25. The separators
    // between parameters go through the second pass only and show as %3D and %26, which keeps them
    // apart from the & and = inside a value.
    EXPECT_EQ(link,
              "https://play.store.test/store/apps/details?id=com.example.game&referrer="
              "utm_campaign%3DNative%26af_sub1%3DMain%2520Menu%2526x%253D1%26custom_para%3DNative");
    ASSERT_EQ(Attribution::calls().size(), 1u);
    EXPECT_EQ(Attribution::calls()[0].link, link);
    EXPECT_TRUE(sky::Log::contains("request: attribution click app=com.example.game campaign=Native"));
}

TEST_F(AttributionTest, IdsThatAreNotStoreIdsAreRefusedAndNothingIsOpened) {
    // The last id is made of ordinary letters, so its length of 200 is the reason to refuse it.
    for (const std::string& id : std::vector<std::string>{"com.example/../x", "a b", "javascript:alert(1)", std::string(200, 'a')}) {
        SCOPED_TRACE(id);
        bool called = false;
        Attribution::attributeAndOpenStore(id, "Native", {}, [&](const std::string&) { called = true; });
        Attribution::recordImpression(id, "Native", {});
        // A refused click does not call back with an empty link; the callback stays silent.
        EXPECT_FALSE(called);
    }
    EXPECT_TRUE(Attribution::calls().empty());
}

TEST_F(AttributionTest, LongParametersAreCutAndTheirNumberIsBounded) {
    sky::AttributionParams many;
    // Numbering from 10 gives twenty distinct keys, k10 to k29, so none overwrites another in the
    // map.
    for (int i = 0; i < 20; ++i) many["k" + std::to_string(10 + i)] = std::string(1000, 'v');
    Attribution::recordImpression("com.example.game", std::string(500, 'c'), many);
    ASSERT_EQ(Attribution::calls().size(), 1u);
    const sky::AttributionCall& c = Attribution::calls()[0];
    EXPECT_EQ(c.campaign.size(), Attribution::kMaxParamLength);
    EXPECT_EQ(c.params.size(), Attribution::kMaxParams);
    for (const auto& [k, v] : c.params) EXPECT_EQ(v.size(), Attribution::kMaxParamLength);
}

}  // namespace
