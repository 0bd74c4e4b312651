#pragma once
// Game time. The loop advances it; everything else reads it.
#include <cstdint>

namespace sky {

class Time {
public:
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }  // scaled, capped
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static constexpr float fixedDeltaTime() { return 0.02f; }
    static constexpr float maximumDeltaTime() { return 1.0f / 3.0f; }
    static double time() { return inFixedStep_ ? fixedTime_ : time_; }   // scaled seconds since start
    static double fixedTime() { return fixedTime_; }
    static double unscaledTime() { return unscaledTime_; }
    static int64_t frameCount() { return frameCount_; }
    static int64_t fixedStepCount() { return fixedStepCount_; }
    static bool inFixedStep() { return inFixedStep_; }
    // How far this frame's time is past the last fixed step, in steps (0..1).
    static float fixedStepFraction() { return fixedStepFraction_; }

    // For the loop only.
    static void beginFrame(float unscaledDt);
    static void beginFixedStep();
    static void endFixedStep();
    static void setFixedStepFraction(float f) { fixedStepFraction_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    static void reset();

private:
    static inline float timeScale_ = 1.0f;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline int64_t frameCount_ = 0;
    static inline int64_t fixedStepCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline float fixedStepFraction_ = 0.0f;
};

}  // namespace sky
