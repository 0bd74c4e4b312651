// Icon placements: hidden until an icon is queued, one icon each, a tap opens the tapped
// game through the attribution service and shows the next icon at once.
#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/attribution/Attribution.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/crosspromo/JOV_Ads.h"
#include "game/crosspromo/NewGame.h"
#include "game/crosspromo/SetNativeAd.h"

using namespace stunts;

namespace {

// Wires facade, module and settings by hand, so a test controls the icon queue directly and no
// download takes part.
class SetNativeAdTest : public promotest::PromoFixture {
protected:
    JOV_Lib::JOV_Settings* settings = nullptr;

    void SetUp() override {
        PromoFixture::SetUp();
        sky::Attribution::reset();
        // A module that never downloads: the queue is filled by hand.
        sky::GameObject* jovObject = sky::createGameObject("JOV Manager");
        // Deactivated before the components are added, so that their start-up doesn't run and
        // begin the download chain.
        jovObject->setActive(false);
        settings = jovObject->addComponent<JOV_Lib::JOV_Settings>();
        auto* jov = jovObject->addComponent<JOV_Ads>();
        jov->JOV_Settings_instance = settings;
        sky::GameObject* adsObject = sky::createGameObject("Ads");
        auto* facade = adsObject->addComponent<AdsManager>();
        facade->jOV_Ads = jov;
    }
    void TearDown() override {
        // The static pointer would outlive the facade, so it is cleared before the base class
        // tears the engine down.
        AdsManager::instance = nullptr;
        PromoFixture::TearDown();
    }
    // The link carries a further parameter after the id, so the app id expected by the tests, such
    // as com.example.harbor, has to be cut out at the "&". The icon is 2 by 2 pixels of 4 bytes,
    // hence 16.
    void queue(const std::string& name, const std::string& id) {
        settings->iconCached_Ads.push_back(
            {name, "https://play.store.test/store/apps/details?id=" + id + "&hl=en", sky::RgbaImage{2, 2, std::vector<uint8_t>(16, 255)}});
    }
    // The root stays inactive while the fields are filled and is activated last, so the component
    // starts with its holder, icon and text in place. The holder is a child: hiding it leaves the
    // component on the root running and able to poll.
    SetNativeAd* placement(const std::string& screen) {
        sky::GameObject* root = sky::createGameObject("Placement " + screen);
        root->setActive(false);
        sky::GameObject* holder = sky::createGameObject("Holder");
        holder->transform().setParent(&root->transform());
        auto* ad = root->addComponent<SetNativeAd>();
        ad->screenName = screen;
        ad->adHolder = holder;
        ad->productIcon = holder->addComponent<sky::Image>();
        ad->productName = holder->addComponent<sky::Text>();
        root->setActive(true);
        return ad;
    }
    // Reads the holder's own flag, since the root stays active whether or not an icon is shown.
    static bool shown(SetNativeAd* ad) { return ad->adHolder->activeSelf(); }
};

// The first frames run with an empty queue; once an icon is queued, a single further frame must be
// enough to show it.
TEST_F(SetNativeAdTest, StaysHiddenAndPollsUntilAnIconIsQueued) {
    SetNativeAd* ad = placement("MainMenu");
    engine->frames(3);
    EXPECT_FALSE(shown(ad));
    queue("Harbor Rush", "com.example.harbor");
    engine->frames(1);
    EXPECT_TRUE(shown(ad));
    EXPECT_EQ(ad->productName->text, "Harbor Rush");
    EXPECT_TRUE(ad->productIcon->sprite());
    // Exactly one call: the frames spent hidden recorded nothing, and showing the icon counts as
    // one impression.
    ASSERT_EQ(sky::Attribution::calls().size(), 1u);
    const sky::AttributionCall& c = sky::Attribution::calls()[0];
    EXPECT_EQ(c.kind, "impression");
    EXPECT_EQ(c.appId, "com.example.harbor");
    EXPECT_EQ(c.campaign, "Native");
    EXPECT_EQ(c.params, (sky::AttributionParams{{"af_sub1", "MainMenu"}, {"custom_param", "val2"}}));
}

// Icons go out in queue order to placements in creation order, and taking one removes it, which is
// why the queue ends empty.
TEST_F(SetNativeAdTest, TwoPlacementsTakeDifferentIcons) {
    queue("Harbor Rush", "com.example.harbor");
    queue("Canyon Drift", "com.example.canyon");
    SetNativeAd* a = placement("LevelComplete");
    SetNativeAd* b = placement("MainMenu");
    engine->frames(1);
    EXPECT_EQ(a->productName->text, "Harbor Rush");
    EXPECT_EQ(b->productName->text, "Canyon Drift");
    EXPECT_TRUE(settings->iconCached_Ads.empty());
}

TEST_F(SetNativeAdTest, ATapOpensTheTappedGameAndShowsTheNextAtOnce) {
    queue("Harbor Rush", "com.example.harbor");
    SetNativeAd* ad = placement("MainMenu");
    engine->frames(1);
    // Queued after the first icon is in place, so the tap has two to choose from: it must take
    // Canyon Drift and leave Tiny Tank, the one entry counted at the end.
    queue("Canyon Drift", "com.example.canyon");
    queue("Tiny Tank", "com.example.tank");
    // Drops the impression of the first icon so that the click is call 0.
    sky::Attribution::reset();
    ad->OpenLink();
    // At least one rather than exactly one, because showing the next icon may add its own
    // impression after the click.
    ASSERT_GE(sky::Attribution::calls().size(), 1u);
    const sky::AttributionCall& click = sky::Attribution::calls()[0];
    EXPECT_EQ(click.kind, "click");
    EXPECT_EQ(click.appId, "com.example.harbor");
    // Compared literally: a click sends custom_para with "Native", whereas the impression above
    // sends custom_param with "val2".
    EXPECT_EQ(click.params, (sky::AttributionParams{{"af_sub1", "MainMenu"}, {"custom_para", "Native"}}));
    ASSERT_EQ(sky::Platform::openedUrls().size(), 1u);
    EXPECT_EQ(sky::Platform::openedUrls()[0], click.link);
    // No frame has run since OpenLink, so the next icon must have been put up within the call
    // itself.
    EXPECT_EQ(ad->productName->text, "Canyon Drift");
    // The click event names the game now in place (the event itself: crosspromo_placements.scn).
    EXPECT_EQ(ad->eventName(), "Canyon_Drift");
    EXPECT_EQ(settings->iconCached_Ads.size(), 1u);
}

TEST_F(SetNativeAdTest, WithoutAFacadePlacementsStayHiddenAndTheNewGameButtonDoesNothing) {
    // Cleared after SetUp and with an icon queued, so the placement stays hidden for want of the
    // facade and not for want of an icon.
    AdsManager::instance = nullptr;
    queue("Harbor Rush", "com.example.harbor");
    SetNativeAd* ad = placement("MainMenu");
    engine->frames(2);
    EXPECT_FALSE(shown(ad));
    sky::GameObject* button = sky::createGameObject("New Game");
    button->addComponent<NewGame>()->NewGameButton();
    EXPECT_TRUE(sky::Attribution::calls().empty());
}

// With nothing chosen the app id is empty, yet the call is still made, in contrast to the test
// above, where no facade means no call.
TEST_F(SetNativeAdTest, TheNewGameButtonCallsEvenWithNoGameChosen) {
    sky::GameObject* button = sky::createGameObject("New Game");
    button->addComponent<NewGame>()->NewGameButton();
    ASSERT_EQ(sky::Attribution::calls().size(), 1u);
    EXPECT_EQ(sky::Attribution::calls()[0].appId, "");
    EXPECT_EQ(sky::Attribution::calls()[0].params,
              (sky::AttributionParams{{"af_sub1", "MainMenu"}, {"custom_para", "Native"}}));
}

}  // namespace
