#pragma once
// The level-complete popup. Each time it comes up it stops the level, pays the level
// reward, opens the next level of the mode when the highest open one was won and reports
// the win; its buttons double the reward for a video, go on, replay or go home.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Button;
class Text;
}  // namespace sky

namespace stunts {

class GameManager;

class LevelComplete : public sky::Component {
    SKY_TYPE(LevelComplete, sky::Component)

public:
    static constexpr int kLevelReward = 2000;

    sky::Ref<sky::Button> cash2X_Btn;
    sky::Ref<sky::Button> nextLevel_Btn;
    sky::Ref<GameManager> gameManager_;
    int rewardAmount = 0;
    int modeValue = 0;
    int modeLimit = 0;
    std::string modename;
    sky::Ref<sky::Text> rewardText;

    void onEnable() override;

    void cash2x();
    void Reward2X();
    void NextLevel();
    void RestartLevel();
    void GoToHome();

    // The build index "next" goes to from `levelSelected`: one on, at least 1, and at most
    // the mode's last level (so the last level replays instead of stepping back).
    static int nextLevelIndex(int levelSelected, int modeLimit);

private:
    void showReward();
};

}  // namespace stunts
