#pragma once
// One slot of the achievement panel ("0", "1" or "2"): the current tier's task for that
// slot with its description, progress ("12/50"), reward, and the collect and skip buttons.
// In the pause panel's copy (pausePanel set) it only shows the task and its completion.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/Achievement.h"

namespace sky {
class Button;
class Image;
class Text;
}  // namespace sky

namespace stunts {

class AchievementManager;

class AchievementData : public sky::Component {
    SKY_TYPE(AchievementData, sky::Component)

public:
    sky::Ref<sky::Text> Title;
    sky::Ref<sky::Text> Reward;
    sky::Ref<sky::Button> skipBtn;
    sky::Ref<sky::Button> collectBtn;
    sky::Ref<sky::Image> completeImage;
    int skipAmount = 3;
    bool achievementComplete = false;
    bool pausePanel = false;
    sky::Ref<sky::Text> progressText;
    sky::Ref<AchievementManager> AchievementManager_;
    Achievement achievementData;

    void onEnable() override;
    void update() override;

    void collectbtn_();

    // The slot number: the object's name, "0" to "2"; -1 for any other name.
    int slotNumber() const;
    // Shows the slot as done (collected or skipped): no buttons, the completion mark.
    void showDone();
    // Shows the slot open again for a new task: the buttons as the task allows.
    void showOpen();
    void initialise();

private:
    float progress() const;
};

}  // namespace stunts
