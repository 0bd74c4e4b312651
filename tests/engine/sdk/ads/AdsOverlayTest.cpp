// The overlay as the window draws it: through ImGui's draw list, with ImGui's mouse
// state for the clicks (no GPU needed: the draw data is built and inspected).
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ScenarioExtensions.h"
#include "engine/sdk/ads/AdNetworks.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/BannerView.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/sdk/ads/InterstitialAd.h"
#include "engine/sdk/ads/MobileAds.h"
#include "engine/sdk/ads/RewardedAd.h"
#include "support/TestSupport.h"

namespace {

using sky::AdsOverlay;
using sky::HouseAds;
using Events = std::vector<std::string>;

// Used for ImGui's display size, the overlay's layout and the click positions alike; if they
// differed, clicks would miss what was drawn.
constexpr int kW = 1280, kH = 720;

// Each test steps the game and ImGui together through drawFrame(), which returns how much the
// overlay drew, and plays the user through click(). Ads load in 30 frames and count down for 300.
class AdsOverlayTest : public ::testing::Test {
protected:
    AdsOverlayTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kW, kH);
        // Keeps ImGui from reading or writing its ini file in the working directory.
        io.IniFilename = nullptr;
        unsigned char* pixels;
        int w, h;
        // Called for its side effect: it builds the font atlas, which a renderer would normally do
        // and which ImGui needs before NewFrame(). The pixels belong to the atlas and are not
        // freed here.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        // A finished ad then stays up until it is closed, which the tests of the close button rely
        // on.
        HouseAds::setInteractive(true);
        sky::AdsSettings s;
        s.initialiseLatency = 0;
        s.loadLatency = 0.5;
        s.countdownSeconds = 5;
        HouseAds::setSettings(s);
    }
    ~AdsOverlayTest() override { ImGui::DestroyContext(); }

    // One window frame: game frame, then the overlay drawn with the mouse as given.
    int drawFrame(bool press = false, ImVec2 at = {0, 0}) {
        // The game goes first so that the overlay draws the state this frame produced, while a
        // click seen during drawing has its events delivered in the following game frame.
        engine.frames(1);
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = at;
        io.MouseDown[0] = press;
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // The overlay's share is the growth of the vertex buffer, so 0 means that it drew nothing.
        int before = list->VtxBuffer.Size;
        AdsOverlay::draw(*list, kW, kH);
        int drawn = list->VtxBuffer.Size - before;
        ImGui::Render();
        return drawn;
    }
    // ImGui sees a click when the button goes from up to down between frames. The second frame
    // releases it, or the next click would look like a button still held. Each click therefore
    // also costs two game frames.
    void click(ImVec2 at) {
        drawFrame(true, at);
        drawFrame(false, at);
    }
    static ImVec2 centre(const AdsOverlay::Rect& r) { return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f}; }

    // Returns an ad that is already on screen. The handlers keep a reference to the caller's list,
    // so the list has to outlive the ad.
    std::shared_ptr<sky::RewardedAd> showRewarded(Events& events) {
        auto ad = sky::RewardedAd::create("unit");
        ad->onUserEarnedReward.subscribe([&events](const sky::Reward&) { events.push_back("earned"); });
        ad->onAdClosed.subscribe([&events] { events.push_back("closed"); });
        ad->loadAd(sky::AdRequest::Builder().addExtra("color_bg", "9B30FF").build());
        // 40 frames cover the 30 the load takes.
        for (int i = 0; i < 40; ++i) drawFrame();
        EXPECT_TRUE(ad->isLoaded());
        ad->show();
        return ad;
    }

    skytest::EngineFixture engine;
};

TEST_F(AdsOverlayTest, TheCardSitsInsideTheScreenWithItsCloseButtonTopRight) {
    // A wide window, a tall one and a very small one, as a card of fixed size could fit the first
    // and spill over the others.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{640, 1136}, std::pair{320, 200}}) {
        AdsOverlay::Layout l = AdsOverlay::layout(w, h);
        EXPECT_GE(l.card.x0, 0);
        EXPECT_LE(l.card.x1, w);
        EXPECT_GE(l.card.y0, 0);
        EXPECT_LE(l.card.y1, h);
        // Y grows downwards, so top right means right of the card's middle and above it.
        EXPECT_GT(l.closeButton.x0, (l.card.x0 + l.card.x1) * 0.5f);
        EXPECT_LT(l.closeButton.y1, (l.card.y0 + l.card.y1) * 0.5f);
        EXPECT_LE(l.closeButton.x1, l.card.x1);
        EXPECT_GE(l.closeButton.y0, l.card.y0);
    }
}

TEST_F(AdsOverlayTest, ARewardedAdCountsDownOnScreenAndPaysOnlyWhenWatchedToTheEnd) {
    EXPECT_EQ(drawFrame(), 0);  // nothing on screen
    Events events;
    auto ad = showRewarded(events);
    EXPECT_GT(drawFrame(), 0);
    AdsOverlay::Layout l = AdsOverlay::layout(kW, kH);

    // Clicks beside the close button are the ad's: nothing closes, the game gets nothing.
    click({5, 5});
    click(centre(l.card));
    EXPECT_TRUE(AdsOverlay::isShowing());
    for (int i = 0; i < 60 * 2; ++i) drawFrame();
    // Two seconds of frames plus two clicks of two frames each leave 5 - 2 - 4/60, about 2.93
    // seconds. The tolerance of three frames takes in the extra frame drawn above.
    EXPECT_NEAR(AdsOverlay::remaining(), 5 - 2 - 4.0 / 60, 0.05);

    // Closed early: no reward.
    click(centre(l.closeButton));
    EXPECT_FALSE(AdsOverlay::isShowing());
    // The overlay is gone at once, but the closed event is only sure to have arrived after another
    // game frame.
    drawFrame();
    EXPECT_EQ(events, Events{"closed"});

    // Watched to the end, then closed: one reward.
    events.clear();
    // A shown ad is spent, so the second half needs one of its own.
    auto next = showRewarded(events);
    // 302 frames, two more than the countdown of 300.
    for (int i = 0; i < 60 * 5 + 2; ++i) drawFrame();
    EXPECT_TRUE(AdsOverlay::countdownFinished());
    EXPECT_EQ(events, Events{"earned"});
    EXPECT_TRUE(AdsOverlay::isShowing());  // waits for the player
    EXPECT_GT(drawFrame(), 0);
    click(centre(l.closeButton));
    drawFrame();
    EXPECT_EQ(events, (Events{"earned", "closed"}));
}

TEST_F(AdsOverlayTest, ALoadedBannerIsDrawnAndTappable) {
    Events events;
    auto banner = sky::BannerView::create("banner", sky::AdSize::banner(), sky::AdPosition::Bottom);
    banner->onAdOpening.subscribe([&] { events.push_back("opening"); });
    banner->onAdLeavingApplication.subscribe([&] { events.push_back("left"); });
    banner->loadAd(sky::AdRequest::Builder().build());
    // Loading has only begun, so there is nothing to draw yet.
    EXPECT_EQ(drawFrame(), 0);
    for (int i = 0; i < 40; ++i) drawFrame();
    ASSERT_TRUE(banner->onScreen());
    EXPECT_GT(drawFrame(), 0);
    // The point (640, 710), ten pixels above the lower edge in the middle, lies on a banner placed
    // at the bottom.
    click({kW / 2.0f, kH - 10.0f});
    drawFrame();
    EXPECT_EQ(events, (Events{"opening", "left"}));
    banner->hide();
    EXPECT_EQ(drawFrame(), 0);
}

// The scenario controls, as the runner calls them.
TEST_F(AdsOverlayTest, ScenarioControlsScriptTheNextAdAndReportCounters) {
    // Both lookups return a pointer, which must be checked before the handlers are called below.
    const auto* ad = sky::ScenarioExtensions::command("ad");
    const auto* expect = sky::ScenarioExtensions::expectation("ads");
    ASSERT_TRUE(ad && expect);
    EXPECT_TRUE((*ad)({"next", "close"}).ok);
    // The command only queues the outcome; it waits here for a show that this test never makes.
    EXPECT_EQ(HouseAds::scriptedShows(), 1u);
    EXPECT_FALSE((*ad)({"next", "later"}).ok);
    EXPECT_FALSE((*ad)({"close"}).ok);  // nothing on screen
    EXPECT_TRUE((*ad)({"loads", "fail"}).ok);
    EXPECT_TRUE(HouseAds::settings().loadsFail);

    EXPECT_TRUE((*expect)({"rewarded-shows", "0"}).ok);
    auto wrong = (*expect)({"rewarded-shows", "2"});
    EXPECT_FALSE(wrong.ok);
    // A failed expectation reports the actual value, here 0, so that a scenario's output shows
    // what was found.
    EXPECT_EQ(wrong.detail, "0");
    EXPECT_NE((*expect)({"rewards", "1"}).detail.find("unknown ads counter"), std::string::npos);
    EXPECT_FALSE((*expect)({"rewarded-shows", "x"}).ok);

    // Consent has three states: a network that was never told differs from one that was told
    // false. Telling A leaves E untouched.
    EXPECT_EQ((*expect)({"consent", "A", "true"}).detail, "never told");
    sky::AdNetworks::setNetworkAGdprConsent(true);
    EXPECT_TRUE((*expect)({"consent", "A", "true"}).ok);
    EXPECT_FALSE((*expect)({"consent", "E", "true"}).ok);
    EXPECT_TRUE((*expect)({"showing", "false"}).ok);
}

}  // namespace
