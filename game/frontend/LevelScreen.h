#pragma once
// The career level screen ("Level Selection"): sixteen level buttons in two pages of
// eight, a back button and the back key to the menu. Every visit asks for an interstitial.
// The screen lists the levels of one mode and numbers them by it, whatever mode was
// browsed in the menu before.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Animator;
class AudioSource;
}  // namespace sky

namespace stunts {

class LevelScreen : public sky::Component {
    SKY_TYPE(LevelScreen, sky::Component)
public:
    sky::Ref<sky::GameObject> levelButtons;  // the button container; carries an animator ("State")
    std::vector<sky::Ref<sky::GameObject>> buttons;
    sky::Ref<sky::Animator> anim;
    sky::Ref<sky::AudioSource> _audio;
    std::string modeName = "Classic";  // the mode of the levels on this screen

    void awake() override;
    void start() override;
    void update() override;

    void Next();
    void Previous();
    void BackToMenu();

    static constexpr int kPageSize = 8;

private:
    void click();
    void showPage(int page);
};

}  // namespace stunts
