#pragma once
// The device back key and the top bar's back button of the menu: each press walks one
// step back through the screens (level panel -> mode selection -> car selection -> root
// view); on the root view the back key closes an open popup or toggles the quit panel.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"

namespace sky {
class Image;
}  // namespace sky

namespace stunts {

class BackButtonInput : public sky::Component {
    SKY_TYPE(BackButtonInput, sky::Component)
public:
    sky::Ref<sky::GameObject> mainMenu;  // its first child is the root view; it carries CarSelection
    sky::Ref<sky::GameObject> achievementPanel;
    sky::Ref<sky::GameObject> carSelection;
    sky::Ref<sky::GameObject> modeSelection;
    sky::Ref<sky::GameObject> settingPanel;
    sky::Ref<sky::GameObject> quitPanel;
    sky::Ref<sky::GameObject> ratePopup;
    sky::Ref<sky::GameObject> gameSound;  // carries the click player
    std::vector<sky::Ref<sky::GameObject>> levelSelection;
    sky::Ref<sky::Image> backButtonImage;
    sky::Ref<sky::GameObject> moreCoinsPopUp;
    sky::Ref<sky::GameObject> moreCashPopUp;
    MenuSprite back;
    MenuSprite quit;

    void update() override;

    void BackButtonImage();
    void QuitButtonImage();
    void TopBarBack();
    bool checkLevelSelection() const;
    void OffLevelSelection();

    // What one press of the device back key does (update() calls it on the key).
    void backKeyPressed();

private:
    sky::GameObject* rootView() const;
    void playClick();
    void closeShowroom(sky::GameObject* root);
};

}  // namespace stunts
