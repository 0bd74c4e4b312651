/*
 * Advances the scaled, unscaled and fixed clocks, with beginFixedStep and endFixedStep bracketing
 * each step.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace sky {

void Time::beginFrame(float unscaledDt) {
    unscaledDeltaTime_ = std::max(0.0f, unscaledDt);
    // The cap comes before the scale: a 0.5 s frame at scale 2 gives 0.333 * 2 = 0.667 s, while
    // unscaled time gains the full 0.5.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime()) * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

void Time::beginFixedStep() { inFixedStep_ = true; }

void Time::endFixedStep() {
    fixedTime_ += fixedDeltaTime();
    ++fixedStepCount_;
    inFixedStep_ = false;
}

void Time::reset() {
    timeScale_ = 1.0f;
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = fixedTime_ = unscaledTime_ = 0.0;
    frameCount_ = fixedStepCount_ = 0;
    inFixedStep_ = false;
    fixedStepFraction_ = 0.0f;
}

}  // namespace sky
