#pragma once
// The trigger part of a mission ring. The part is named by its place in the course; the
// car counts it when it is the next ring in order, or any ring in a destruction task.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioSource;
}

namespace stunts {

class LevelManager;

class PickUp : public sky::Component {
    SKY_TYPE(PickUp, sky::Component)

public:
    sky::Ref<LevelManager> _LevelManager;
    sky::Ref<sky::AudioSource> _audio;

    void onEnable() override;
    void onTriggerEnter(sky::Collider& other) override;

private:
    bool woken_ = false;
};

// The running course's task runner: the object tagged "LevelManager".
LevelManager* runningCourse();

// The counting contract of a course, for rings and targets alike: the target named by the
// next count in order, or any target in a destruction task, is counted (with the ring
// chime, but for the silent ring 0). False when `targetName` is not the one to count.
bool countTarget(LevelManager& course, const std::string& targetName);

}  // namespace stunts
