#pragma once
// The audio layer's part of the frame. It owns every playing voice and advances it with
// real (unscaled) time, so a one-shot ends after its clip's length and a loop keeps
// going, whichever backend plays them: OpenAL Soft when a window and a sound device are
// there, the silent backend otherwise. Sound keeps playing while the game's time scale
// is 0 (pause screens); only the listener's pause holds it.
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace sky {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    const char* name() const override { return "audio"; }
    void beginFrame() override;  // advance voices by the frame's real time; end finished ones
    void render() override;      // follow sources and the listener; hand changes to the backend

    // The running engine's audio system; nullptr when no loop is running.
    static AudioSystem* instance();

    // The sound device in windowed runs; the silent backend when headless or when no
    // device opens (one log line says so).
    static std::unique_ptr<AudioBackend> openBackend(bool headless);

    AudioBackend& backend() const { return *backend_; }
    const char* backendName() const { return backend_->name(); }
    // Moves every voice to another backend (tests of the device backend).
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // What is playing now (paused voices included), oldest first.
    const std::vector<AudioVoice>& activeVoices() const { return voices_; }
    // Every voice started since this system was created or the history was cleared, as
    // it was when it started (by clip name: `clip` is empty there); the oldest are
    // dropped beyond kHistoryCapacity.
    const std::deque<AudioVoice>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    // For AudioSource and AudioListener.
    void play(AudioSource& source, double fromTime);
    void playOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void stop(AudioSource& source);
    void setPaused(AudioSource& source, bool paused);
    bool hasVoices(const AudioSource& source) const;
    bool isPlaying(const AudioSource& source) const;   // a voice of it plays, unpaused
    bool isPaused(const AudioSource& source) const;    // its clip is paused
    const AudioVoice* mainVoice(const AudioSource& source) const;
    void seek(AudioSource& source, double time);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    AudioListener* listener() const;  // the most recently enabled one
    void refreshAll();                // after a change of the listener volume

    static constexpr size_t kMaxVoices = 128;
    static constexpr size_t kHistoryCapacity = 512;

private:
    AudioVoice* findMain(const AudioSource& source);
    AudioVoice& addVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float scale);
    void refresh(AudioVoice& v) const;
    bool stale(const AudioVoice& v) const;  // its source is gone or changed clip
    void endVoice(size_t index);
    void destroyFinishedTemporaries(std::vector<Ref<AudioSource>>& ended);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> voices_;
    std::deque<AudioVoice> history_;
    std::vector<Ref<AudioListener>> listeners_;
    uint64_t nextId_ = 1;
    bool backendPaused_ = false;
    bool warnedFull_ = false;
};

}  // namespace sky
