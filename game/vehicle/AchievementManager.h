#pragma once
// The achievement panel: the ladder of 30 tasks in 10 tiers of 3, the tier label and
// progress bar, the skip popup (3 gems) and the tier-complete gem popup (6 gems, unless a
// task of the tier was skipped). Its three children "0", "1" and "2" are the slots. In the
// pause panel's read-only copy (pausePanel set) it does nothing itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vehicle/Achievement.h"

namespace sky {
class Button;
class Image;
class Text;
}  // namespace sky

namespace stunts {

class AchievementData;

class AchievementManager : public sky::Component {
    SKY_TYPE(AchievementManager, sky::Component)

public:
    static constexpr int kSkipGems = 3;
    static constexpr int kTierGems = 6;
    static constexpr int kTasks = 30;

    bool pausePanel = false;
    sky::Ref<sky::Text> tierNo_;
    sky::Ref<sky::Image> tireProgressBar;
    sky::Ref<sky::Button> skipbtn;
    sky::Ref<sky::GameObject> skipPopUP;
    sky::Ref<sky::GameObject> gemPopUP;
    int objectName_ = 0;

    void start() override;

    // The task of the ladder at index (tier x 3 + slot); past the end, the last row.
    static Achievement AchievementsData(int index);
    static Achievement Achieve_Data(int index) { return AchievementsData(index); }

    void SkipObject(int a);
    void SkipPopUP(bool On);
    void skipButton();
    void GempPopUPBtn_();
    void Cash();
    void IsTierComplete();

private:
    void TierComplete();
    AchievementData* slot(int n) const;
};

}  // namespace stunts
