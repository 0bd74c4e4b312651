// The promotion list, the rotation, the icon downloads and their queue, and the lookups,
// over the catalogue of promotest::serveCatalogue (this game, Harbor Rush with one icon,
// Tiny Tank Arena with two, Canyon Drift with three).
#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/Platform.h"

using namespace stunts;

namespace {

using JOV_Lib::JOV_Settings;
using promotest::Reply;

const std::string kGroupPath = "/wp-content/creatives/racers.txt";

class IconCaching : public promotest::PromoFixture {
protected:
    // Runs the chain; its end takes the first caching step at once.
    JOV_Settings* initialized() {
        JOV_Settings* s = launch();
        EXPECT_TRUE(runUntil([&] { return chainEnded(*s); }));
        EXPECT_TRUE(s->isInitialized) << s->error_;
        settle();
        return s;
    }
    int iconHits() const {
        int n = 0;
        for (const std::string& p : server.requests()) n += p.rfind("/icons/", 0) == 0;
        return n;
    }
    std::vector<std::string> icons() const {
        std::vector<std::string> out;
        for (const std::string& p : server.requests())
            if (p.rfind("/icons/", 0) == 0) out.push_back(p);
        return out;
    }
    int rotation() const { return store->getInt(JOV_Settings::kLastAdLoadedKey, -1); }
};

TEST_F(IconCaching, PromotionListDropsOnlyTheFirstOccurrenceOfThisGame) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    server.set(kGroupPath, {200, R"({"appNames_GP": ["Skyway Stunts", "Harbor Rush", "Skyway Stunts", "Canyon Drift"],
                                     "appNames_IOS": ["Canyon Drift", "Skyway Stunts"]})"});
    JOV_Settings* s = initialized();
    EXPECT_TRUE(s->targeted_AppsBuilt);
    EXPECT_EQ(s->targeted_Apps, (std::vector<std::string>{"Harbor Rush", "Skyway Stunts", "Canyon Drift"}));
    EXPECT_EQ(s->newGame, "Harbor Rush");
    EXPECT_TRUE(sky::Log::contains("targeted_Apps is null initializing again wait..."));
    // The second listing stays, and is promoted in its turn.
    s->CacheIconAd();
    settle();
    EXPECT_EQ(icons().back().rfind("/icons/self_", 0), 0u);
}

TEST_F(IconCaching, IPhoneUsesItsOwnListAndStoreLinks) {
    sky::Platform::setCurrent(sky::RuntimePlatform::IPhone);
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* s = initialized();
    EXPECT_EQ(s->targeted_Apps, (std::vector<std::string>{"Canyon Drift", "Harbor Rush"}));
    EXPECT_EQ(s->newGame, "Canyon Drift");
    EXPECT_EQ(s->GetNewGameAdLink(), "https://apps.store.test/app/canyon/id3");
    EXPECT_EQ(s->GetRateGameLink(), "https://apps.store.test/app/self/id2");
    std::optional<JOV_Lib::Ad_Details_Loaded> ad = s->GetIconGameAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->appURL, "https://apps.store.test/app/canyon/id3");
}

TEST_F(IconCaching, EmptyPromotionListCachesNothing) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    server.set(kGroupPath, {200, R"({"appNames_GP": ["Skyway Stunts"]})"});
    JOV_Settings* s = initialized();
    runFor(7.0);
    EXPECT_TRUE(s->targeted_Apps.empty());
    EXPECT_EQ(s->newGame, "");
    EXPECT_EQ(s->GetNewGameAdLink(), "");
    EXPECT_EQ(iconHits(), 0);
    EXPECT_EQ(rotation(), -1);  // never touched
}

TEST_F(IconCaching, RotationAndItsWrap) {
    // Stored index before the chain -> the game whose icon the first step fetches, and
    // the index stored after it. The list is Harbor Rush, Tiny Tank Arena, Canyon Drift.
    struct Case {
        int stored;
        const char* iconPrefix;
        int after;
    } cases[] = {{0, "/icons/harbor_", 1}, {1, "/icons/tank_", 2}, {2, "/icons/canyon_", 0},
                 {3, "/icons/harbor_", 1}, {9, "/icons/harbor_", 1}, {-4, "/icons/harbor_", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        TearDown();
        SetUp();
        promotest::serveCatalogue(server, "Skyway Stunts");
        store->setInt(JOV_Settings::kLastAdLoadedKey, c.stored);
        const size_t before = icons().size();
        initialized();
        const std::vector<std::string> got = icons();
        ASSERT_EQ(got.size(), before + 1);
        EXPECT_EQ(got.back().rfind(c.iconPrefix, 0), 0u) << got.back();
        EXPECT_EQ(rotation(), c.after);
    }
}

TEST_F(IconCaching, RotationMovesOnPastAGameWithoutCatalogueEntry) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    server.set(kGroupPath, {200, R"({"appNames_GP": ["Nowhere Game", "Harbor Rush"]})"});
    JOV_Settings* s = initialized();
    EXPECT_EQ(iconHits(), 0);
    EXPECT_EQ(rotation(), 1);
    EXPECT_EQ(s->GetNewGameAdLink(), "");  // the new game has no entry either
    s->CacheIconAd();
    settle();
    EXPECT_EQ(icons(), (std::vector<std::string>{"/icons/harbor_0.png"}));
    EXPECT_EQ(rotation(), 0);
}

TEST_F(IconCaching, ImageIndexForOneTwoAndThreeAddresses) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* s = initialized();
    for (int i = 0; i < 59; ++i) {  // 60 steps in all: 20 per game
        s->CacheIconAd();
        settle();
    }
    EXPECT_EQ(s->error_, "AppsList");  // no download failed
    EXPECT_EQ(server.hits("/icons/harbor_0.png"), 20);  // one address: always it
    EXPECT_EQ(server.hits("/icons/tank_0.png"), 20);    // two: never the last
    EXPECT_EQ(server.hits("/icons/tank_1.png"), 0);
    EXPECT_GT(server.hits("/icons/canyon_0.png"), 0);  // three: only the first two
    EXPECT_GT(server.hits("/icons/canyon_1.png"), 0);
    EXPECT_EQ(server.hits("/icons/canyon_0.png") + server.hits("/icons/canyon_1.png"), 20);
    EXPECT_EQ(server.hits("/icons/canyon_2.png"), 0);
    // Every download was queued, and the queue kept the newest limit + 1 of them.
    EXPECT_EQ(s->iconCached_Ads.size(), static_cast<size_t>(s->maxLimit_IconCached_Ads + 1));
}

TEST_F(IconCaching, QueueHandsOutEachIconOnceOldestFirst) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* s = initialized();
    s->CacheIconAd();
    settle();
    std::optional<JOV_Lib::Ad_Details_Loaded> first = s->GetIconGameAd();
    std::optional<JOV_Lib::Ad_Details_Loaded> second = s->GetIconGameAd();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(s->GetIconGameAd());
    EXPECT_EQ(first->label, "Harbor Rush");
    EXPECT_EQ(first->appURL, "https://play.store.test/store/apps/details?id=com.example.harbor");
    EXPECT_EQ(second->label, "Tiny Tank Arena");
    // The picture as served: 4 x 2, red 10 (the first icon address).
    ASSERT_EQ(first->texture.width, 4);
    ASSERT_EQ(first->texture.height, 2);
    EXPECT_EQ(first->texture.rgba[0], 10);
    EXPECT_EQ(s->texture_.width, 4);
    EXPECT_EQ(s->GetRateGameLink(), "https://play.store.test/store/apps/details?id=com.example.self");
}

TEST_F(IconCaching, QueueGrowsToSixThenWaitsTenSeconds) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* s = initialized();
    const double start = sky::Time::time();  // the loop's first step ran at the chain's end
    EXPECT_EQ(iconHits(), 1);
    runFor(15.5);  // steps at 3, 6, 9, 12 and, with 5 queued, at 15
    EXPECT_EQ(iconHits(), 6);
    EXPECT_EQ(s->iconCached_Ads.size(), 6u);
    runFor(start + 37.7 - sky::Time::time());  // checks at 18 and 28 find 6 queued
    EXPECT_EQ(iconHits(), 6);

    s->GetIconGameAd();  // down to 5 during the wait that ends at 38
    runFor(start + 37.7 - sky::Time::time());
    EXPECT_EQ(iconHits(), 6);
    runFor(0.6);
    EXPECT_EQ(iconHits(), 7);
    EXPECT_EQ(s->iconCached_Ads.size(), 6u);
}

TEST_F(IconCaching, IconFailuresLeaveTheQueueAlone) {
    struct Case {
        Reply reply;
        const char* error;
    } cases[] = {{{404, "gone"}, "Could not download creative HTTP 404"},
                 {{200, "not a picture at all", "image/png"}, "Texture is null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TearDown();
        SetUp();
        store->deleteKey(JOV_Settings::kLastAdLoadedKey);  // the store file outlives SetUp
        promotest::serveCatalogue(server, "Skyway Stunts");
        server.set("/icons/harbor_0.png", c.reply);
        JOV_Settings* s = initialized();
        EXPECT_EQ(s->error_, c.error);
        EXPECT_TRUE(s->iconCached_Ads.empty());
        EXPECT_EQ(rotation(), 1);  // moved on all the same
    }
}

TEST_F(IconCaching, ShowNewGameAdHandsOnlyWebLinksToTheOpener) {
    promotest::serveCatalogue(server, "Skyway Stunts");
    JOV_Settings* s = initialized();
    std::vector<std::string> opened;
    s->setAddressOpener([&](const std::string& link) { opened.push_back(link); });
    s->ShowNewGameAd();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.store.test/store/apps/details?id=com.example.harbor"}));

    s->file_Data_Loaded.appsList.gameList[1].playStoreLink = "file:///etc/passwd";
    s->ShowNewGameAd();
    s->newGame = "";
    s->ShowNewGameAd();
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
