/*
 * Plays one clip at a time on the component's object, chosen by name from clip resources first and
 * inline clips second. play() hands the clip data to player_, and update() advances it, which
 * writes poses and fires events. running_ and playing_ record here what the player is doing, and
 * they change together, in play(), in stop() and when a Once clip ends.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace sky {

SKY_REGISTER(Animation) {
    t.field("clip", &Animation::clip);
    t.field("clips", &Animation::clips);
    t.field("inlineClips", &Animation::inlineClips);
    t.field("playAutomatically", &Animation::playAutomatically);
    t.field("unscaledTime", &Animation::unscaledTime);
    t.field("speed", &Animation::speed);
    t.method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    t.method("Stop", &Animation::stop);
}

std::shared_ptr<const AnimationClipData> Animation::find(const std::string& name) {
    // The returned pointer aims at the clip's data but shares ownership of the whole resource, so
    // the data outlives its removal from the list.
    for (const auto& c : clips)
        if (c && (c->data.name == name || c->resourceName() == name)) return {c, &c->data};
    for (const auto& d : inlineClips)
        if (d.name == name) {
            if (std::string p = d.problem(); !p.empty()) {
                Log::error(describe() + ", clip \"" + name + "\": " + p);
                return nullptr;
            }
            // The player gets its own copy, because a pointer into inlineClips would dangle once
            // that vector changes.
            return std::make_shared<AnimationClipData>(d);
        }
    return nullptr;
}

bool Animation::hasClip(const std::string& name) const { return const_cast<Animation*>(this)->find(name) != nullptr; }

bool Animation::play() {
    if (!clip.empty()) return play(clip);
    if (!clips.empty() && clips.front()) return play(clips.front()->data.name);
    if (!inlineClips.empty()) return play(inlineClips.front().name);
    Log::warning(describe() + ": no clip to play");
    return false;
}

bool Animation::play(const std::string& name) {
    if (running_ && playing_ == name) return true;
    auto data = find(name);
    if (!data) {
        Log::warning(describe() + ": no clip named \"" + name + "\"");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::debug(describe() + ": not active; \"" + name + "\" not played");
        return false;
    }
    // Set before start(), which writes the first pose: a key there can switch the object off and
    // so reach stop(), whose cleared state must not be overwritten afterwards.
    playing_ = name;
    running_ = true;
    player_.start(gameObject(), std::move(data));
    return true;
}

void Animation::stop() {
    running_ = false;
    playing_.clear();
    player_.stop();
}

bool Animation::isPlaying() const { return running_; }
bool Animation::isPlaying(const std::string& name) const { return running_ && playing_ == name; }
const std::string& Animation::playingClipName() const { return playing_; }

void Animation::onEnable() {
    if (playAutomatically && (!clip.empty() || !clips.empty() || !inlineClips.empty())) play();
}

void Animation::onDisable() { stop(); }

void Animation::update() {
    if (!running_) return;
    float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    player_.advance((double)dt * speed, *this);
    // A key or event during advance() may have stopped or disabled this component.
    if (!isActiveAndEnabled() || !running_) return;
    const AnimationClipData* c = player_.clip();
    if (c && c->wrapMode == ClipWrapMode::Once && player_.finished()) {
        running_ = false;
        playing_.clear();
    }
}

}  // namespace sky
