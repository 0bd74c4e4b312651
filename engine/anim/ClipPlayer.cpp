/*
 * Binds a clip's tracks to an object, moves time forward, writes poses and calls events. A written
 * key or a called method can stop or restart this same player midway, so retire() raises
 * generation_ and each pass gives up once the number differs from the one it began with. time_
 * grows without wrapping, and localTime() folds it into the clip.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sky {

// While sample() is on the stack it still holds references into the bindings, so they are parked
// instead of freed.
void ClipPlayer::retire() {
    ++generation_;
    if (sampling_ > 0) {
        retiredBindings_.push_back(std::move(bindings_));  // the buffer moves; the bindings stay put
        if (clip_) retiredClips_.push_back(clip_);
    }
    bindings_ = {};
    clip_.reset();
}

void ClipPlayer::start(GameObject& root, std::shared_ptr<const AnimationClipData> clip, double time) {
    retire();
    clip_ = std::move(clip);
    root_ = &root;
    time_ = std::max(0.0, time);
    // -1 lets an event at time 0 pass the `at > from` test on the first advance.
    firedUpTo_ = time_ > 0 ? time_ : -1.0;
    if (!clip_) return;
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        PropertyBinding b;
        std::string error;
        // A track that cannot be bound is left out and the others still play, which is why each
        // binding carries its track index.
        if (b.bind(root, clip_->tracks[i], error)) bindings_.emplace_back(i, b);
        else Log::warning("Animation \"" + clip_->name + "\" on " + root.path() + ": " + error);
    }
    sample(localTime(time_));
}

void ClipPlayer::stop() { retire(); }

bool ClipPlayer::finished() const {
    if (!clip_) return true;
    if (clip_->wrapMode == ClipWrapMode::Loop || clip_->wrapMode == ClipWrapMode::PingPong) return false;
    return time_ >= clip_->duration();
}

double ClipPlayer::normalizedTime() const {
    if (!clip_) return 0.0;
    double d = clip_->duration();
    return d > 0 ? time_ / d : 1.0;
}

// With a duration of 2 and t = 2.5, Loop gives 0.5, PingPong 1.5 on its way back, and the other
// modes stay at 2.
double ClipPlayer::localTime(double t) const {
    double d = clip_->duration();
    if (d <= 0) return 0.0;
    switch (clip_->wrapMode) {
        case ClipWrapMode::Loop: return std::fmod(t, d);
        case ClipWrapMode::PingPong: {
            double c = std::fmod(t, 2 * d);
            return c <= d ? c : 2 * d - c;
        }
        default: return std::min(t, d);
    }
}

void ClipPlayer::sample(double local) {
    const uint64_t gen = generation_;
    auto clip = clip_;
    // Counts nested passes, since apply() can lead to start() and another sample(). The parked
    // bindings go when the outermost pass ends, as it may still refer to them.
    ++sampling_;
    float v[16];
    for (size_t k = 0; k < bindings_.size(); ++k) {
        const auto& [i, b] = bindings_[k];
        const AnimationTrack& track = clip->tracks[i];
        if (track.width() > 16) continue;
        track.sample(local, b.stepped(), v);
        b.apply(v);
        if (gen != generation_) break;  // stopped or restarted by what it just wrote
    }
    if (--sampling_ == 0) {
        retiredBindings_.clear();
        retiredClips_.clear();
    }
}

void ClipPlayer::advance(double dt, Component& owner) {
    if (!clip_) return;
    const uint64_t gen = generation_;
    const double d = clip_->duration();
    const bool wraps = clip_->wrapMode == ClipWrapMode::Loop || clip_->wrapMode == ClipWrapMode::PingPong;
    double from = firedUpTo_;
    time_ += std::max(0.0, dt);
    // A clip that does not wrap stops its event time at the end: with duration 1, a step from 0.9
    // to 1.1 fires up to 1.0, and later steps find nothing new.
    double to = wraps || d <= 0 ? time_ : std::min(time_, d);
    if (wraps && d <= 0) to = 0;
    // The pose is written first, so methods called by events see the object already moved.
    sample(localTime(time_));
    if (gen != generation_ || !owner.isActiveAndEnabled()) return;
    if (to > from || (from < 0 && to >= 0)) {
        // Stored before the calls, because an event that restarts the player sets its own value,
        // which must stand.
        firedUpTo_ = to;
        fireEvents(from, to, owner);
    }
}

void ClipPlayer::fireEvents(double from, double to, Component& owner) {
    if (clip_->events.empty()) return;
    auto keep = clip_;  // a call may start another clip and drop ours
    const uint64_t gen = generation_;
    const double d = keep->duration();
    const bool loop = keep->wrapMode == ClipWrapMode::Loop, pingPong = keep->wrapMode == ClipWrapMode::PingPong;
    const double period = pingPong ? 2 * d : d;

    // Every occurrence of every event in (from, to], in time order.
    std::vector<std::pair<double, const AnimationEvent*>> due;
    auto consider = [&](double at, const AnimationEvent* e) {
        if (at > from && at <= to) due.emplace_back(at, e);
    };
    if ((loop || pingPong) && period > 0) {
        long first = (long)std::floor(std::max(0.0, from) / period);
        long last = std::min(first + 1000, (long)std::floor(to / period));  // a frame never spans a thousand loops
        for (long k = first; k <= last; ++k)
            for (const auto& e : keep->events) {
                consider(k * period + e.time, &e);
                // On the way back an event at 0.25 of a 1 second clip comes again at 1.75. Events
                // at either end are met once per period, so mirroring them would fire them twice.
                if (pingPong && e.time > 0 && e.time < d) consider(k * period + 2 * d - e.time, &e);
            }
    } else {
        for (const auto& e : keep->events) consider(e.time, &e);
    }
    // Stable, so events at the same time run in the order the clip lists them.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });

    GameObject& target = owner.gameObject();
    for (auto& [at, e] : due) {
        if (gen != generation_ || !owner.isActiveAndEnabled()) return;
        Arg arg = e->argument.value;
        if (!callOnObject(target, e->function, arg))
            Log::warning("Animation event \"" + e->function + "\" of \"" + keep->name + "\" has no receiver on " + target.path());
    }
}

}  // namespace sky
