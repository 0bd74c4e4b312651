/*
 * Runs the level screen: awake() stores the mode and asks for the ad, start() collects the buttons
 * and the animator from the container, and the page methods then switch buttons on and off by
 * their position in that list. Leaving goes through the loading canvas, from the button or the
 * back key alike.
 */
#include "game/frontend/LevelScreen.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/SceneMap.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(LevelScreen) {
    t.field("levelButtons", &LevelScreen::levelButtons);
    t.field("buttons", &LevelScreen::buttons);
    t.field("anim", &LevelScreen::anim);
    t.field("_audio", &LevelScreen::_audio);
    t.field("modeName", &LevelScreen::modeName);
    t.method("Next", &LevelScreen::Next);
    t.method("Previous", &LevelScreen::Previous);
    t.method("BackToMenu", &LevelScreen::BackToMenu);
}

// The mode has to be stored this early because each level button reads "ModeSelected" in its own
// start() to work out its offset and its unlock counter.
void LevelScreen::awake() {
    // Before the buttons number themselves on their first frame.
    Prefs::setString("ModeSelected", modeName);
    if (AdsManager* ads = AdsManager::instance.get()) {
        sky::Log::debug("Level screen asks for an interstitial");
        ads->ShowInterstitial();
    } else {
        sky::Log::debug("Adsmanager is Null");
    }
}

void LevelScreen::start() {
    _audio = getComponent<sky::AudioSource>();
    // Rebuilt from the container's children, whose order decides the page: the first eight are
    // page 1, the next eight page 2.
    buttons.clear();
    if (sky::GameObject* container = levelButtons.get()) {
        for (size_t i = 0; i < container->childCount(); ++i) buttons.emplace_back(container->child(i));
        anim = container->getComponent<sky::Animator>();
    }
    // Only reported: showPage() checks every index, so a shorter list still pages with the buttons
    // it has.
    if ((int)buttons.size() < 2 * kPageSize)
        sky::Log::error(describe() + ": the level container needs 16 buttons, it has " + std::to_string(buttons.size()));
}

void LevelScreen::update() {
    if (sky::Input::backKeyDown()) BackToMenu();
}

void LevelScreen::click() {
    if (sky::AudioSource* a = _audio.get()) a->play();
}

// Sets the animator's "State" to the page number and shows that page's half of the list while
// hiding the other. For page 2, buttons 0 to 7 go off and 8 to 15 come on; entries that are
// missing or empty are passed over.
void LevelScreen::showPage(int page) {
    if (sky::Animator* a = anim.get()) a->setInteger("State", page);
    for (int i = 0; i < kPageSize; ++i) {
        if (i < (int)buttons.size() && buttons[i]) buttons[i]->setActive(page == 1);
        if (i + kPageSize < (int)buttons.size() && buttons[i + kPageSize]) buttons[i + kPageSize]->setActive(page == 2);
    }
}

void LevelScreen::Next() {
    click();
    showPage(2);
}

void LevelScreen::Previous() {
    click();
    showPage(1);
}

void LevelScreen::BackToMenu() {
    LoadingScreen::loadThroughCanvas(SceneMap::kMenuBuildIndex);
    click();
}

}  // namespace stunts
