#pragma once
// The race's start countdown: its children (the digits and "GO!") are shown one after
// another, each for as long as its own animation keeps its text on; one frame after the
// last has gone out the race moves on to its start (missionState + 10).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class HeadToHeadRace;

class CountDownTimer : public sky::Component {
    SKY_TYPE(CountDownTimer, sky::Component)

public:
    sky::Ref<HeadToHeadRace> h2h;

    void start() override;

    int shown() const { return counter_; }

private:
    sky::Routine countDown();
    int counter_ = 0;
};

}  // namespace stunts
