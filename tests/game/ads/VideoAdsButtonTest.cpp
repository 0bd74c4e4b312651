// Watch-video buttons grey out while no rewarded video is loaded.
#include <gtest/gtest.h>

#include "AdsGameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdMediationScript.h"
#include "game/ads/AdsManager.h"
#include "game/ads/VideoAdsButton.h"

namespace adstest {
namespace {

using nlohmann::json;

// Puts a watch-video button in the scene next to the ads object and checks how its half-second
// poll carries the readiness of the video to the screen.
class VideoAdsButtonTest : public AdsGameTest {
protected:
    // A watch-video button with both a button and a canvas group on it.
    static json watchButton(bool isGroup) {
        // The numeric ids only link the components inside this object: the two refs must match
        // them for the fields to be filled.
        return {{"name", "Watch"},
                {"components", json::array({{{"type", "Button"}, {"id", 11}},
                                            {{"type", "CanvasGroup"}, {"id", 12}},
                                            {{"type", "VideoAdsButton"},
                                             {"fields", {{"adsButton", {{"ref", 11}}},
                                                         {"adsGroup", {{"ref", 12}}},
                                                         {"isGroup", isGroup}}}}})}};
    }
    // Writes scene 0 again in place of the one from the base fixture. Leaving out the ads object
    // gives a scene without a facade.
    void bootWith(bool isGroup, bool withAds = true) {
        json objects = json::array({watchButton(isGroup)});
        if (withAds) objects.push_back(adsObject());
        engine.writeScene(0, "Boot", {{"objects", objects}});
        setIds("rewarded-unit", "interstitial-unit");
        boot();
    }
    sky::GameObject& watch() { return *sky::GameObject::find("Watch"); }
    sky::Button& button() { return *watch().getComponent<sky::Button>(); }
    sky::CanvasGroup& group() { return *watch().getComponent<sky::CanvasGroup>(); }
};

TEST_F(VideoAdsButtonTest, WithoutAGroupOnlyTheButtonFollowsTheVideo) {
    bootWith(false);
    // Just over one poll period, so the first poll has run while no video is loaded.
    run(0.55);
    EXPECT_FALSE(button().interactable);
    EXPECT_FLOAT_EQ(group().alpha, 1.0f);
    EXPECT_TRUE(group().interactable);
    ASSERT_TRUE(waitForRewarded());
    run(0.5);
    EXPECT_TRUE(button().interactable);
}

TEST_F(VideoAdsButtonTest, WithAGroupTheGroupDimsAndIgnoresTouches) {
    bootWith(true);
    run(0.55);
    EXPECT_FLOAT_EQ(group().alpha, 0.5f);
    EXPECT_FALSE(group().interactable);
    EXPECT_TRUE(button().interactable);  // the button itself is left alone
    // The button's own flag is still true; isInteractable also takes the group into account and so
    // answers false.
    EXPECT_FALSE(button().isInteractable());
    ASSERT_TRUE(waitForRewarded());
    run(0.5);
    EXPECT_FLOAT_EQ(group().alpha, 1.0f);
    EXPECT_TRUE(group().interactable);
    EXPECT_TRUE(button().isInteractable());
}

// Uses up the video while the poll is disabled: the button keeps its outdated state for two
// seconds, although four polls would have fallen in that time.
TEST_F(VideoAdsButtonTest, PollingStopsWhileDisabledAndResumesHalfASecondAfterEnabling) {
    bootWith(false);
    ASSERT_TRUE(waitForRewarded());
    run(0.5);
    ASSERT_TRUE(button().interactable);
    auto* poll = watch().getComponent<VideoAdsButton>();
    poll->setEnabled(false);
    sky::HouseAds::setInteractive(true);
    facade().ShowRewardedVideo();  // on screen: no video is ready any more
    ASSERT_FALSE(facade().HasRewardedVideo());
    run(2);
    EXPECT_TRUE(button().interactable);

    poll->setEnabled(true);
    // The wait starts afresh on enabling: nothing changes at 0.45 s, and the poll has run by 0.55
    // s.
    run(0.45);
    EXPECT_TRUE(button().interactable);
    run(0.1);
    EXPECT_FALSE(button().interactable);
    // An interactive ad stays up until it is closed, so the test closes it itself.
    sky::AdsOverlay::close();
}

TEST_F(VideoAdsButtonTest, WithoutAFacadeTheButtonKeepsItsState) {
    bootWith(false, false);
    // Several polls pass without a facade; none of them may grey the button out.
    run(2);
    EXPECT_TRUE(button().interactable);
}

}  // namespace
}  // namespace adstest
