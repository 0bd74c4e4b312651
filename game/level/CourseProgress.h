#pragma once
// The career HUD's progress line: checkpoints passed of the course's ("2/6") and the time
// since the start, which stops at the finish (and with the game's clock while paused).
// Courses without checkpoints (free roam) hide it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Text;
}

namespace stunts {

class CheckpointManager;
class EndPoint;

class CourseProgress : public sky::Component {
    SKY_TYPE(CourseProgress, sky::Component)

public:
    sky::Ref<sky::Text> checkpointText;
    sky::Ref<sky::Text> timeText;
    float elapsed = 0;  // seconds of game time on the course

    void start() override;
    void update() override;

    static std::string clock(float seconds);  // "1:07.4"

private:
    sky::Ref<CheckpointManager> checkpoints_;
    sky::Ref<EndPoint> finish_;
    int shownPassed_ = -1;
    int shownTenths_ = -1;
};

}  // namespace stunts
