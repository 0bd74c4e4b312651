#pragma once
// Plays one clip on an object: advances its time, writes the tracks, and calls the events
// whose times it passes, each once per pass. Shared by Animator and Animation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/PropertyBinding.h"
#include "engine/core/Ref.h"

namespace sky {

class Component;
class GameObject;
struct AnimationClipData;

class ClipPlayer {
public:
    // Binds the clip to `root` and writes its pose at `time` (seconds). Events at exactly
    // `time` fire on the next advance.
    void start(GameObject& root, std::shared_ptr<const AnimationClipData> clip, double time = 0.0);
    void stop();

    // Moves on by dt seconds, writes the pose and fires the events passed, as method calls
    // on the components of `owner`'s object. Stops early when a call or a key disables
    // `owner` or starts another clip on this player.
    void advance(double dt, Component& owner);

    bool active() const { return clip_ != nullptr; }
    bool finished() const;                 // a Once or ClampForever clip reached its end
    double time() const { return time_; }
    double normalizedTime() const;         // time over duration (beyond 1 for loops)
    const AnimationClipData* clip() const { return clip_.get(); }

private:
    double localTime(double t) const;
    void sample(double local);
    void fireEvents(double from, double to, Component& owner);

    void retire();

    std::shared_ptr<const AnimationClipData> clip_;
    std::vector<std::pair<size_t, PropertyBinding>> bindings_;  // track index, binding
    // A key can switch the animated object off, and its owner then stops this player while
    // it is still writing: the old bindings and clip wait here until the pass is over.
    std::vector<std::vector<std::pair<size_t, PropertyBinding>>> retiredBindings_;
    std::vector<std::shared_ptr<const AnimationClipData>> retiredClips_;
    int sampling_ = 0;
    Ref<GameObject> root_;
    double time_ = 0.0;
    double firedUpTo_ = -1.0;  // events at or before this time have fired
    uint64_t generation_ = 0;
};

}  // namespace sky
