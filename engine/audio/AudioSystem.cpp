/*
 * Owns the list of voices and keeps the backend in step with it. play and playOneShot only add a
 * voice; render hands it to the backend, first with startVoice and afterwards with updateVoice.
 * beginFrame advances the playback times itself and ends finished voices, so timing does not
 * depend on the backend. Settings are copied from the sources by refresh, and a voice's started
 * flag tells whether the backend has been told of it. Ending a voice shifts the list, so loops
 * that end voices advance their index only when they keep one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {
AudioSystem* gInstance = nullptr;

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

const bool registered = [] {
    EngineSystem::registerFactory(70, "audio", [](const LoopOptions& o) -> std::unique_ptr<EngineSystem> {
        return std::make_unique<AudioSystem>(AudioSystem::openBackend(o.headless));
    });
    return true;
}();
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    AudioListener::resetGlobals();  // a fresh engine starts at full volume, unpaused
    gInstance = this;
}

AudioSystem::~AudioSystem() {
    for (const auto& v : voices_)
        if (v.started) backend_->stopVoice(v.id);
    voices_.clear();
    // If a newer system has already taken over as the instance, destroying this one leaves it in
    // place.
    if (gInstance == this) gInstance = nullptr;
}

AudioSystem* AudioSystem::instance() { return gInstance; }

std::unique_ptr<AudioBackend> AudioSystem::openBackend(bool headless) {
    if (!headless) {
        std::string error;
        if (auto device = OpenAlBackend::open(error)) return device;
        Log::warning("Audio: " + error + "; playing silently");
    }
    return std::make_unique<SilentAudioBackend>();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    for (auto& v : voices_) {
        if (v.started) backend_->stopVoice(v.id);
        v.started = false;  // the new backend picks them up at the next render
    }
    backend_ = std::move(backend);
    // A new backend is taken to be unpaused; if the listener is paused, the next beginFrame sees
    // the difference and sends the pause again.
    backendPaused_ = false;
}

// ---- the frame ----

void AudioSystem::beginFrame() {
    const bool paused = AudioListener::paused();
    if (paused != backendPaused_) {
        backend_->setPaused(paused);
        backendPaused_ = paused;
    }
    // Unscaled time keeps sounds running at their own speed when the game's time scale changes.
    const double dt = Time::unscaledDeltaTime();
    std::vector<Ref<AudioSource>> ended;
    for (size_t i = 0; i < voices_.size();) {
        AudioVoice& v = voices_[i];
        if (stale(v)) {
            ended.push_back(v.source);
            endVoice(i);
            continue;
        }
        refresh(v);
        // Time counts seconds into the clip, so pitch scales it: a 0.02 s frame at pitch 2
        // advances 0.04 s.
        if (!paused && !v.paused) v.time += dt * v.pitch;
        const double length = v.clip->lengthExact();
        // The small tolerance lets accumulated rounding still count as the end. A looping voice at
        // 1.05 s in a 1 s clip wraps to 0.05, keeping the overshoot; a clip of zero length ends
        // even when looping, which also avoids dividing by zero in fmod.
        if (v.time >= length - 1e-9) {
            if (v.loop && length > 0) {
                v.time = std::fmod(v.time, length);
            } else {
                ended.push_back(v.source);
                endVoice(i);
                continue;
            }
        }
        ++i;
    }
    // Left until the walk is over, because a source being disabled or destroyed calls stop(),
    // which erases from voices_.
    destroyFinishedTemporaries(ended);
}

void AudioSystem::render() {
    // With no listener the default pose stays: the origin, unrotated.
    ListenerPose pose;
    if (AudioListener* l = listener()) {
        pose.position = l->transform().position();
        pose.rotation = l->transform().rotation();
    }
    backend_->setListener(pose);
    for (size_t i = 0; i < voices_.size();) {
        AudioVoice& v = voices_[i];
        if (stale(v)) {
            endVoice(i);
            continue;
        }
        refresh(v);
        if (!v.started) {
            // The backend starts from voice.time, so a seek made before this point is already
            // included and its flag can be cleared below.
            backend_->startVoice(v);
            v.started = true;
        } else {
            backend_->updateVoice(v);
        }
        v.seeked = false;
        ++i;
    }
    backend_->endFrame();
}

// ---- voices ----

bool AudioSystem::stale(const AudioVoice& v) const {
    AudioSource* s = v.source.get();
    // A voice cannot outlive its source. One-shots carry their own clip and ignore changes to the
    // source's.
    if (!s || !v.clip) return true;
    return !v.oneShot && s->clip != v.clip;  // giving a playing source another clip stops it
}

void AudioSystem::refresh(AudioVoice& v) const {
    AudioSource* s = v.source.get();
    if (!s) return;
    v.muted = s->mute;
    // With source volume 0.8, scale 0.5 and listener 0.5 this gives 0.2. The scale has no upper
    // limit, so a one-shot can exceed 1.
    v.volume = s->mute ? 0.0f : clamp01(s->volume) * v.volumeScale * AudioListener::volume();
    v.pitch = std::clamp(s->pitch, 0.0f, 3.0f);
    v.loop = !v.oneShot && s->loop;
    v.spatialBlend = clamp01(s->spatialBlend);
    v.minDistance = std::max(0.01f, s->minDistance);
    // Keeps the range ordered: a maximum set below the minimum is raised to it.
    v.maxDistance = std::max(v.minDistance, s->maxDistance);
    v.position = s->transform().position();
}

// Applies changed settings at once, so the stored volumes are right before the next frame.
void AudioSystem::refreshAll() {
    for (auto& v : voices_) refresh(v);
}

// The caller must have checked the clip and the voice limit. The returned reference holds only
// until voices_ next changes.
AudioVoice& AudioSystem::addVoice(AudioSource& s, std::shared_ptr<AudioClip> clip, bool oneShot, float scale) {
    AudioVoice v;
    v.id = nextId_++;
    v.clipName = clip->resourceName();
    v.clip = std::move(clip);
    v.source = &s;
    v.sourcePath = s.gameObject().path();
    v.oneShot = oneShot;
    v.volumeScale = std::max(0.0f, scale);
    refresh(v);
    Log::debug("Audio: play \"" + v.clipName + "\" on " + v.sourcePath + (oneShot ? " (one shot)" : ""));
    history_.push_back(v);
    history_.back().clip.reset();  // the history names clips; it does not keep them loaded
    if (history_.size() > kHistoryCapacity) history_.pop_front();
    voices_.push_back(std::move(v));
    return voices_.back();
}

void AudioSystem::endVoice(size_t index) {
    // A voice that was never rendered is unknown to the backend and needs no stop.
    if (voices_[index].started) backend_->stopVoice(voices_[index].id);
    voices_.erase(voices_.begin() + (long)index);
}

void AudioSystem::destroyFinishedTemporaries(std::vector<Ref<AudioSource>>& ended) {
    for (auto& ref : ended) {
        AudioSource* s = ref.get();
        // A temporary stays while another of its sounds still plays. Clearing the flag makes a
        // source listed twice in ended be destroyed only once.
        if (!s || !s->destroyWhenDone_ || hasVoices(*s)) continue;
        s->destroyWhenDone_ = false;
        destroy(s->gameObject());
    }
}

AudioVoice* AudioSystem::findMain(const AudioSource& s) {
    for (auto& v : voices_)
        if (!v.oneShot && v.source.get() == &s) return &v;
    return nullptr;
}

const AudioVoice* AudioSystem::mainVoice(const AudioSource& s) const {
    for (const auto& v : voices_)
        if (!v.oneShot && v.source.get() == &s) return &v;
    return nullptr;
}

void AudioSystem::play(AudioSource& s, double fromTime) {
    if (AudioVoice* main = findMain(s)) {
        // A paused voice with a different clip is not resumed but replaced, like one that is
        // playing.
        if (main->paused && main->clip == s.clip) {  // play() on a paused source resumes it
            setPaused(s, false);
            return;
        }
        for (size_t i = 0; i < voices_.size(); ++i)
            if (&voices_[i] == main) {
                endVoice(i);
                break;
            }
    }
    if (!s.clip) return;
    // Checked after the source's old voice has ended, so restarting a sound at the limit can reuse
    // its own slot.
    if (voices_.size() >= kMaxVoices) {
        // The flag limits this warning to one for the life of the system, shared with playOneShot.
        if (!warnedFull_) Log::warning("Audio: more than " + std::to_string(kMaxVoices) + " sounds at once; extra ones are dropped");
        warnedFull_ = true;
        return;
    }
    AudioVoice& v = addVoice(s, s.clip, false, 1.0f);
    // Set before the voice is first rendered, so playback begins at this offset; a start beyond
    // the clip is held to its length.
    v.time = std::clamp(fromTime, 0.0, v.clip->lengthExact());
}

void AudioSystem::playOneShot(AudioSource& s, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    if (voices_.size() >= kMaxVoices) {
        if (!warnedFull_) Log::warning("Audio: more than " + std::to_string(kMaxVoices) + " sounds at once; extra ones are dropped");
        warnedFull_ = true;
        return;
    }
    addVoice(s, clip, true, volumeScale);
}

void AudioSystem::stop(AudioSource& s) {
    for (size_t i = 0; i < voices_.size();) {
        if (voices_[i].source.get() == &s) endVoice(i);
        else ++i;
    }
}

void AudioSystem::setPaused(AudioSource& s, bool paused) {
    // Covers one-shots as well as the main voice.
    for (auto& v : voices_)
        if (v.source.get() == &s) v.paused = paused;
}

bool AudioSystem::hasVoices(const AudioSource& s) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const AudioVoice& v) { return v.source.get() == &s; });
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const AudioVoice& v) { return v.source.get() == &s && !v.paused; });
}

bool AudioSystem::isPaused(const AudioSource& s) const {
    // Only the main voice counts, unlike in isPlaying: a one-shot begun while the clip is paused
    // makes both true.
    const AudioVoice* main = mainVoice(s);
    return main && main->paused;
}

void AudioSystem::seek(AudioSource& s, double time) {
    if (AudioVoice* main = findMain(s)) {
        // Works on a paused voice too. The flag tells the backend that the time jumped rather than
        // advanced.
        main->time = std::clamp(time, 0.0, main->clip->lengthExact());
        main->seeked = true;
    }
}

// ---- listeners ----

void AudioSystem::addListener(AudioListener& l) {
    // Removing first avoids duplicates and moves a listener that is enabled again to the end,
    // where it takes precedence.
    removeListener(l);
    listeners_.emplace_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    // Empty references are swept out on the same pass.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) { return r.empty() || r.get() == &l; });
}

AudioListener* AudioSystem::listener() const {
    // Searches from the newest back: with A then B enabled B hears, and once B is gone A takes
    // over again.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

}  // namespace sky
