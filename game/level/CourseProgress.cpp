/*
 * Polls the shared checkpoint count and its own clock each frame, and rewrites a text only when
 * the value it shows has changed. The last shown values start at -1, so the first update fills
 * both texts.
 */
#include "game/level/CourseProgress.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/CheckpointManager.h"
#include "game/level/EndPoint.h"
#include "game/level/GameManager.h"

namespace stunts {

SKY_REGISTER(CourseProgress) {
    t.field("checkpointText", &CourseProgress::checkpointText);
    t.field("timeText", &CourseProgress::timeText);
    t.field("elapsed", &CourseProgress::elapsed);
}

// Rounds to whole tenths before splitting, so the carry reaches the minutes: 67.4 gives 674 tenths
// and "1:07.4", while 59.96 gives 600 and "1:00.0", not "0:60.0". Negative times read as zero.
std::string CourseProgress::clock(float seconds) {
    long tenths = std::lround(std::max(0.0f, seconds) * 10);
    char s[32];
    std::snprintf(s, sizeof s, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return s;
}

void CourseProgress::start() {
    checkpoints_ = sky::GameObject::findObjectOfType<CheckpointManager>();
    finish_ = sky::GameObject::findObjectOfType<EndPoint>();
    if (!checkpoints_) gameObject().setActive(false);
}

void CourseProgress::update() {
    CheckpointManager* cm = checkpoints_.get();
    if (!cm) return;
    EndPoint* finish = finish_.get();
    // Without an EndPoint in the scene the clock simply keeps running.
    if (!finish || !finish->reached()) elapsed += sky::Time::deltaTime();
    int passed = GameManager::checkPointCount;
    if (passed != shownPassed_) {
        shownPassed_ = passed;
        if (sky::Text* t = checkpointText.get())
            t->setText(std::to_string(passed) + "/" + std::to_string(cm->Checkpoints.size()));
    }
    int tenths = (int)std::lround(elapsed * 10);
    if (tenths != shownTenths_) {
        shownTenths_ = tenths;
        if (sky::Text* t = timeText.get()) t->setText(clock(elapsed));
    }
}

}  // namespace stunts
