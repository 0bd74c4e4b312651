/*
 * Runs the main menu: its handlers click, swap panels against the root view, store the chosen mode
 * in Prefs and start scene changes. On waking, the menu claims the receiver slot and restores
 * skybox, gravity and first-run quality; the first frame then finds the click source and the car
 * selection that Play depends on. A video offer goes from its Yes handler through
 * ShowVideoAdsRewarded, which notes the reward kind before asking for the video, and the payout
 * comes back through grantReward. Balances live in Prefs and not in this component, so a payout
 * shows only once UpdateCoins has redrawn the labels.
 */
#include "game/frontend/MainMenu.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/sdk/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ads/AdRewardManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NoVideoNotice.h"
#include "game/frontend/CarSelection.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/SceneMap.h"
#include "game/state/Constant.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(MainMenu) {
    t.field("modePanel", &MainMenu::modePanel);
    t.field("quitPanel", &MainMenu::quitPanel);
    t.field("achievementPanel", &MainMenu::achievementPanel);
    t.field("watchVideoCash", &MainMenu::watchVideoCash);
    t.field("watchVideoGem", &MainMenu::watchVideoGem);
    t.field("rateButton", &MainMenu::rateButton);
    t.field("skyBox", &MainMenu::skyBox);
    t.field("SettingPanel", &MainMenu::SettingPanel);
    t.field("ratePlanel", &MainMenu::ratePlanel);
    t.field("_audio", &MainMenu::_audio);
    t.field("coinsText", &MainMenu::coinsText);
    t.field("gemsText", &MainMenu::gemsText);
    t.field("carSelection_", &MainMenu::carSelection_);
    t.method("Play", &MainMenu::Play);
    t.method("Setting", &MainMenu::Setting);
    t.method("CloseSettPanel", &MainMenu::CloseSettPanel);
    t.method("Back", &MainMenu::Back);
    t.method("CareerMode", &MainMenu::CareerMode);
    t.method("FreeMode", &MainMenu::FreeMode);
    t.method("TrickMode", &MainMenu::TrickMode);
    t.method("achievementbtn_", &MainMenu::achievementbtn_);
    t.method("achieveBackbtn_", &MainMenu::achieveBackbtn_);
    t.method("QuitPanel", &MainMenu::QuitPanel);
    t.method("QuitpanelOFF", &MainMenu::QuitpanelOFF);
    t.method("Applicationquit_", &MainMenu::Applicationquit_);
    t.method("MoreGames", &MainMenu::MoreGames);
    t.method("Like", &MainMenu::Like);
    t.method("PrivacyPolicy", &MainMenu::PrivacyPolicy);
    t.method("WatchVideoGem", &MainMenu::WatchVideoGem);
    t.method("WatchVideoGemOff", &MainMenu::WatchVideoGemOff);
    t.method("WatchVideoCash", &MainMenu::WatchVideoCash);
    t.method("WatchVideoCashOff", &MainMenu::WatchVideoCashOff);
    t.method("WatchVideoGemYes", &MainMenu::WatchVideoGemYes);
    t.method("WatchVideoCashYes", &MainMenu::WatchVideoCashYes);
    t.method("ShowVideoAdsRewarded", &MainMenu::ShowVideoAdsRewarded);
    t.method("ShowInterstitial", &MainMenu::ShowInterstitial);
    t.method("AdReward_Coins", &MainMenu::AdReward_Coins);
    t.method("AdReward_Gem", &MainMenu::AdReward_Gem);
    t.method("UpdateCoins", &MainMenu::UpdateCoins);
}

namespace {
// A panel reference that resolves to null is skipped, so a handler can go on with its other steps
// when a panel was left unset.
void setShown(const sky::Ref<sky::GameObject>& panel, bool shown) {
    if (sky::GameObject* g = panel.get()) g->setActive(shown);
}
}  // namespace

void MainMenu::awake() {
    // The two registrations belong together: a second menu waking beside a live one takes neither,
    // so rewards keep going to the menu that instance names.
    if (!instance) {
        instance = this;
        AdRewardManager::menuReceiver = this;
    }
    if (skyBox) sky::RenderSettings::setSkybox(skyBox);
    // Gravity zones in the levels change gravity; coming back to the menu restores it.
    sky::Physics::setGravity({0.0f, sky::Physics::kDefaultGravityY, 0.0f});
    // First start only: a stored quality, even 0, is never overwritten.
    if (!Prefs::hasKey(Constant::Quality)) Prefs::setInt(Constant::Quality, 2);
}

void MainMenu::start() {
    bool rateLinkKnown = !Prefs::getString(Constant::rateURL, "").empty();
    setShown(ratePlanel, rateLinkKnown);
    if (sky::Button* b = rateButton.get()) {
        if (auto* group = b->getComponent<sky::CanvasGroup>()) {
            // The button hangs on the same stored link as the rate panel. Without a link the panel
            // is hidden, while the button stays visible at half opacity and cannot be pressed.
            group->interactable = rateLinkKnown;
            group->alpha = rateLinkKnown ? 1.0f : 0.5f;
        } else {
            sky::Log::warning(describe() + ": the rate button has no canvas group");
        }
    }
    // A player who has not rated sees an interstitial on every visit.
    if (Prefs::getInt("Rate", 0) == 0) ShowInterstitial();

    // The click source and the car selection are looked for on the object named after the menu
    // scene, or on this component's own object when there is none by that name. Either may still
    // come back null, which click and Play check for.
    sky::GameObject* menu = sky::GameObject::find(SceneMap::kMenuSceneName);
    if (!menu) menu = &gameObject();
    _audio = menu->getComponent<sky::AudioSource>();
    carSelection_ = menu->getComponent<CarSelection>();
    UpdateCoins();
}

// Handlers call this without a check of their own: with no source the press is just silent.
void MainMenu::click() {
    if (sky::AudioSource* a = _audio.get()) a->play();
}

// Uses the same lookup and fallback as start, so both settle on the same object. The root view has
// to stay the first child; with another child in front, setRootView would show and hide that one
// instead.
sky::GameObject* MainMenu::rootView() const {
    sky::GameObject* menu = sky::GameObject::find(SceneMap::kMenuSceneName);
    if (!menu) menu = &gameObject();
    return menu->child(0);
}

void MainMenu::setRootView(bool shown) {
    if (sky::GameObject* root = rootView()) root->setActive(shown);
}

// Gives up before any view changes, so without a car selection the root view stays on screen
// instead of closing with nothing to replace it.
void MainMenu::Play() {
    click();
    CarSelection* cars = carSelection_.get();
    if (!cars) {
        sky::Log::warning(describe() + ": Play without a car selection");
        return;
    }
    setShown(cars->carselectm, true);
    setRootView(false);
    cars->CamPosition("CarSelection");
}

void MainMenu::Setting() {
    click();
    setShown(SettingPanel, true);
    setRootView(false);
}

void MainMenu::CloseSettPanel() {
    click();
    setShown(SettingPanel, false);
    setRootView(true);
}

void MainMenu::Back() {
    click();
    setShown(modePanel, false);
    setRootView(true);
}

// The mode is stored before the scene is asked for, so whatever wakes in the next scene already
// reads the new values.
void MainMenu::CareerMode() {
    click();
    Prefs::setInt("IsStuntMode", 0);
    Prefs::setString("Mode", "Career");
    sky::SceneManager::loadScene(SceneMap::kLevelSelectionSceneName);
}

// Both variants store the mode "Free" and load the same scene; IsStuntMode tells them apart, 0 for
// roaming and 1 for stunts. The float keys behave differently: FreeMode is set to 1 each time,
// while StuntMode counts the visits, so a stored 2 becomes 3.
void MainMenu::FreeMode(bool freeRoam) {
    if (freeRoam) {
        Prefs::setInt("IsStuntMode", 0);
        Prefs::setFloat("FreeMode", 1.0f);
    } else {
        Prefs::setInt("IsStuntMode", 1);
        Prefs::setFloat("StuntMode", Prefs::getFloat("StuntMode", 0.0f) + 1.0f);
    }
    click();
    Prefs::setString("Mode", "Free");
    LoadingScreen::loadThroughCanvas(SceneMap::kFreeRoamBuildIndex);
}

void MainMenu::TrickMode() { click(); }

void MainMenu::achievementbtn_() {
    click();
    setShown(achievementPanel, true);
    setRootView(false);
}

void MainMenu::achieveBackbtn_() {
    click();
    setShown(achievementPanel, false);
    setRootView(true);
    UpdateCoins();  // collected achievements may have paid out
}

// Unlike settings and achievements, the quit panel opens with the root view left active, so
// QuitpanelOFF has no root view to bring back.
void MainMenu::QuitPanel() {
    click();
    setShown(quitPanel, true);
}

void MainMenu::QuitpanelOFF() {
    click();
    setShown(quitPanel, false);
}

void MainMenu::Applicationquit_() {
    click();
    sky::Log::debug("Main menu: quit");
    sky::Application::quit();
}

void MainMenu::MoreGames() {
    click();
    sky::Platform::openUrl(Constant::m_MoreGames());
}

void MainMenu::Like() {
    Prefs::setFloat("LikeFacebook", 1.0f);
    click();
    sky::Platform::openUrl(Constant::m_FacebookLike());
}

void MainMenu::PrivacyPolicy() {
    click();
    sky::Platform::openUrl(Constant::m_PrivacyPolicy());
}

void MainMenu::WatchVideoGem() { setShown(watchVideoGem, true); }
void MainMenu::WatchVideoGemOff() { setShown(watchVideoGem, false); }
void MainMenu::WatchVideoCash() { setShown(watchVideoCash, true); }
void MainMenu::WatchVideoCashOff() { setShown(watchVideoCash, false); }

// The readiness check takes the offer panel as its argument, so an unset panel skips the check and
// the video is asked for directly. Nothing is paid here; the gem arrives through grantReward.
void MainMenu::WatchVideoGemYes() {
    click();
    // With nothing to show the offer stays up and says so.
    if (sky::GameObject* offer = watchVideoGem.get(); offer && !NoVideoNotice::videoReadyOrNotice(*offer)) return;
    setShown(watchVideoGem, false);
    ShowVideoAdsRewarded(RewardType::GemReward);
}

void MainMenu::WatchVideoCashYes() {
    click();
    if (sky::GameObject* offer = watchVideoCash.get(); offer && !NoVideoNotice::videoReadyOrNotice(*offer)) return;
    setShown(watchVideoCash, false);
    ShowVideoAdsRewarded(RewardType::CoinReward);
}

// The reward kind is set before the video is requested, so it is already in place when the result
// comes in. Turning the order round could pay out the kind of an earlier offer.
void MainMenu::ShowVideoAdsRewarded(RewardType reward) {
    // The ads object lives from the boot on; a menu opened without it stays usable.
    if (AdRewardManager* rm = AdRewardManager::RM.get()) rm->rewardType = reward;
    else sky::Log::warning("AdRewardManager is Null");
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedVideo();
    else sky::Log::warning("Adsmanager is Null");
}

void MainMenu::ShowInterstitial() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        sky::Log::debug("Adsmanager is Null");
        return;
    }
    sky::Log::debug("Main menu asks for an interstitial");
    ads->ShowInterstitial();
}

// Any kind other than coins or gems falls through and pays nothing in the menu.
void MainMenu::grantReward(RewardType reward) {
    if (reward == RewardType::CoinReward) AdReward_Coins();
    else if (reward == RewardType::GemReward) AdReward_Gem();
}

// The balance is stored before the redraw because UpdateCoins reads Prefs; the other way round the
// label would show the old figure. With 1200 coins stored, 6200 is written and shown.
void MainMenu::AdReward_Coins() {
    Prefs::setInt("Coins", Prefs::getInt("Coins", 0) + kVideoCoins);
    UpdateCoins();
}

void MainMenu::AdReward_Gem() {
    Prefs::setInt("Gems", Prefs::getInt("Gems", 0) + kVideoGems);
    UpdateCoins();
}

// Redraws both labels from Prefs, so it is also right after a change made elsewhere. A missing key
// shows as 0, and an unset label is skipped.
void MainMenu::UpdateCoins() {
    if (sky::Text* t = coinsText.get()) t->setText(std::to_string(Prefs::getInt("Coins", 0)));
    if (sky::Text* t = gemsText.get()) t->setText(std::to_string(Prefs::getInt("Gems", 0)));
}

}  // namespace stunts
