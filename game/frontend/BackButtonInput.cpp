/*
 * Decides what one step back means from which panels are currently active; no separate history of
 * screens is kept. The back key stops at the first open panel it handles, while the top bar runs
 * through its tests in sequence. Closing a top-level panel shows the root view again, and leaving
 * the showroom also sends the camera back through CarSelection. The order of the tests therefore
 * defines the navigation, since several panels can be active together.
 */
#include "game/frontend/BackButtonInput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/frontend/MenuSpriteField.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/frontend/CarSelection.h"

namespace stunts {

SKY_REGISTER(BackButtonInput) {
    t.field("mainMenu", &BackButtonInput::mainMenu);
    t.field("achievementPanel", &BackButtonInput::achievementPanel);
    t.field("carSelection", &BackButtonInput::carSelection);
    t.field("modeSelection", &BackButtonInput::modeSelection);
    t.field("settingPanel", &BackButtonInput::settingPanel);
    t.field("quitPanel", &BackButtonInput::quitPanel);
    t.field("ratePopup", &BackButtonInput::ratePopup);
    t.field("gameSound", &BackButtonInput::gameSound);
    t.field("levelSelection", &BackButtonInput::levelSelection);
    t.field("backButtonImage", &BackButtonInput::backButtonImage);
    t.field("moreCoinsPopUp", &BackButtonInput::moreCoinsPopUp);
    t.field("moreCashPopUp", &BackButtonInput::moreCashPopUp);
    t.field("back", &BackButtonInput::back);
    t.field("quit", &BackButtonInput::quit);
    t.method("BackButtonImage", &BackButtonInput::BackButtonImage);
    t.method("QuitButtonImage", &BackButtonInput::QuitButtonImage);
    t.method("TopBarBack", &BackButtonInput::TopBarBack);
    t.method("OffLevelSelection", &BackButtonInput::OffLevelSelection);
}

namespace {
// The visibility helpers accept unset references: a missing panel counts as hidden and showing it
// does nothing. They look at the object's own active flag, not at its parents.
bool isShown(const sky::Ref<sky::GameObject>& g) { return g && g->activeSelf(); }
bool isShown(const sky::GameObject* g) { return g && g->activeSelf(); }
void setShown(const sky::Ref<sky::GameObject>& g, bool shown) {
    if (sky::GameObject* o = g.get()) o->setActive(shown);
}
void setShown(sky::GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}
// Closes the popup when it is open; true when it was.
bool closeIfShown(const sky::Ref<sky::GameObject>& g) {
    if (!isShown(g)) return false;
    g->setActive(false);
    return true;
}
}  // namespace

void BackButtonInput::update() {
    if (sky::Input::backKeyDown()) backKeyPressed();
}

sky::GameObject* BackButtonInput::rootView() const { return mainMenu ? mainMenu->child(0) : nullptr; }

// Looks for a component that has the click method before sending the message, so the plain audio
// source can step in when none does. The message goes to the whole object, hence the return after
// the first match.
void BackButtonInput::playClick() {
    sky::GameObject* g = gameSound.get();
    if (!g) return;
    for (const auto& c : g->components())
        if (c->type().findMethod("PlayClickSound")) {
            g->sendMessage("PlayClickSound");
            return;
        }
    // No click player on the object yet: its own source plays the click.
    if (auto* source = g->getComponent<sky::AudioSource>()) source->play();
}

void BackButtonInput::BackButtonImage() {
    if (sky::Image* i = backButtonImage.get()) i->setSprite(back.asset);
}

void BackButtonInput::QuitButtonImage() {
    if (sky::Image* i = backButtonImage.get()) i->setSprite(quit.asset);
}

// True when at least one level panel is open; unset entries in the list are skipped.
bool BackButtonInput::checkLevelSelection() const {
    for (const auto& panel : levelSelection)
        if (isShown(panel)) return true;
    return false;
}

void BackButtonInput::OffLevelSelection() {
    for (const auto& panel : levelSelection)
        if (isShown(panel)) panel->setActive(false);
}

// Puts the root view back and asks for the menu camera pose, which also switches the showroom's
// orbit control off.
void BackButtonInput::closeShowroom(sky::GameObject* root) {
    setShown(carSelection, false);
    setShown(root, true);
    if (CarSelection* cars = mainMenu ? mainMenu->getComponent<CarSelection>() : nullptr) cars->CamPosition("MainMenu");
}

// The root view is tested first because quitting is offered only from there. Returns that skip
// QuitButtonImage leave the button's current sprite in place.
void BackButtonInput::backKeyPressed() {
    playClick();
    sky::GameObject* root = rootView();
    if (isShown(root)) {
        // The || chain stops at the first popup it closes, so one press closes one popup. With the
        // rate popup and the coins popup both open, the first press closes the rate popup and the
        // second the coins popup; only a third reaches the quit panel.
        if (closeIfShown(ratePopup) || closeIfShown(moreCoinsPopUp) || closeIfShown(moreCashPopUp)) return;
        setShown(quitPanel, !isShown(quitPanel));
        QuitButtonImage();
        return;
    }
    // Away from the root view these popups lie over another screen, so closing one leaves that
    // screen untouched.
    if (closeIfShown(moreCoinsPopUp) || closeIfShown(moreCashPopUp)) return;
    if (isShown(settingPanel)) {
        setShown(settingPanel, false);
        setShown(root, true);
        QuitButtonImage();
        return;
    }
    // Mode selection and the level panels open while the car selection stays active, so they must
    // be tested before the showroom itself is closed. From an open level panel, three presses lead
    // to mode selection, then to the car selection, then to the root view.
    if (isShown(carSelection)) {
        if (closeIfShown(modeSelection)) return;  // the car selection stays
        if (checkLevelSelection()) {
            OffLevelSelection();
            setShown(modeSelection, true);
            return;
        }
        closeShowroom(root);
        QuitButtonImage();
        return;
    }
    // Reached only when the car selection is hidden, so mode selection here leads straight to the
    // root view.
    if (isShown(modeSelection)) {
        setShown(modeSelection, false);
        setShown(root, true);
        QuitButtonImage();
        return;
    }
    if (isShown(achievementPanel)) {
        setShown(achievementPanel, false);
        setShown(root, true);
    }
    QuitButtonImage();
}

// The same walk as the back key, but without the popups, and every test runs in turn
// instead of stopping at the first that matched.
void BackButtonInput::TopBarBack() {
    playClick();
    sky::GameObject* root = rootView();
    // This runs before the other panels are closed. A root view that becomes visible further down
    // therefore does not toggle the quit panel in the same press.
    if (isShown(root)) setShown(quitPanel, !isShown(quitPanel));
    if (isShown(settingPanel)) {
        setShown(settingPanel, false);
        setShown(root, true);
    } else if (isShown(carSelection)) {
        // Returning here keeps the later mode selection test from acting and leaves the showroom
        // open with its current button sprite.
        if (closeIfShown(modeSelection)) return;
        if (checkLevelSelection()) {
            OffLevelSelection();
            setShown(modeSelection, true);
            return;
        }
        closeShowroom(root);
    }
    // Also runs after the settings panel was closed above, so a single press can close both.
    if (isShown(modeSelection)) {
        setShown(modeSelection, false);
        setShown(root, true);
    }
    if (isShown(achievementPanel)) {
        setShown(achievementPanel, false);
        setShown(root, true);
    }
    QuitButtonImage();
}

}  // namespace stunts
