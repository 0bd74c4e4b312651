/*
 * Plays voices on the sound device and keeps two tables: device sources by voice id and filled
 * buffers by clip address. startVoice finds or fills the clip's buffer, makes a source and passes
 * it to apply, which writes the voice's values and settles whether it runs; updateVoice repeats
 * that for a known id, and stopVoice frees the source. The AL calls act on the context that open
 * made current. endFrame drops buffers whose clip is gone, so a clip has to outlive its sources.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"

namespace sky {
namespace {
// The game's frame is left-handed (+Z forward); OpenAL's is right-handed.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }
}  // namespace

// A context that can't become current is destroyed before its device is closed. The constructor
// runs with the context already current, as its AL calls need.
std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device gave no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = n ? n : "";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, 1.0f);  // listener volume is already in every voice's gain
    check("setting up the listener");
    Log::debug("Audio: playing through \"" + deviceName_ + "\"");
}

// Sources go before buffers because AL refuses to delete a buffer still attached to one. Both need
// the context, so it is destroyed after them, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [id, p] : voices_) {
        alSourceStop(p.source);
        alDeleteSources(1, &p.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// alGetError also clears the error it returns. Logging ends after eight errors, while errors_ goes
// on counting.
bool OpenAlBackend::check(const char* what) {
    ALenum e = alGetError();
    if (e == AL_NO_ERROR) return true;
    if (++errors_ <= 8) Log::warning(std::string("Audio: OpenAL error ") + std::to_string(e) + " while " + what);
    return false;
}

ALuint OpenAlBackend::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        // The key is a bare address, which a new clip can get once an old one is freed. The weak
        // pointer tells them apart, as it can no longer lock to the old clip.
        if (it->second.clip.lock() == clip) return it->second.id;
        alDeleteBuffers(1, &it->second.id);  // an old clip at the same address
        buffers_.erase(it);
    }
    const PcmSound& s = clip->sound();
    if (s.samples.empty()) return 0;
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (!check("creating a buffer")) return 0;
    alBufferData(id, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.samples.data(),
                 (ALsizei)(s.samples.size() * sizeof(int16_t)), s.frequency);
    if (!check("filling a buffer")) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
}

void OpenAlBackend::startVoice(const AudioVoice& v) {
    if (!v.clip) return;
    ALuint buffer = bufferFor(v.clip);
    if (!buffer) return;
    Playing p;
    alGenSources(1, &p.source);
    // Read directly rather than through check, so running out of sources doesn't add to errors_.
    // With no entry in voices_, later updates and stops for this id do nothing.
    if (alGetError() != AL_NO_ERROR) {
        // Out of device voices: this one stays silent but keeps its state.
        if (!warnedNoSource_) Log::warning("Audio: the sound device has no free voice; some sounds are silent");
        warnedNoSource_ = true;
        return;
    }
    alSourcei(p.source, AL_BUFFER, (ALint)buffer);
    alSourcef(p.source, AL_SEC_OFFSET, (float)v.time);  // taken when it starts playing
    // A new source isn't playing, so it counts as halted; apply then starts it unless something
    // holds it.
    p.halted = true;
    apply(v, p);
    check("starting a voice");
    voices_[v.id] = p;
}

void OpenAlBackend::updateVoice(const AudioVoice& v) {
    auto it = voices_.find(v.id);
    if (it == voices_.end()) return;
    apply(v, it->second);
    if (v.seeked) alSourcef(it->second.source, AL_SEC_OFFSET, (float)v.time);
    check("updating a voice");
}

void OpenAlBackend::apply(const AudioVoice& v, Playing& p) {
    const ALuint s = p.source;
    alSourcef(s, AL_GAIN, v.volume);
    // AL wants a pitch above zero, so zero and below go out as 0.01 while the halt further down
    // holds the source.
    alSourcef(s, AL_PITCH, v.pitch > 0.01f ? v.pitch : 0.01f);
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    if (v.spatialBlend <= 0.0f) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        glm::vec3 p3 = toAl(v.position);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, p3.x, p3.y, p3.z);
        // The blend scales the distance falloff: with minDistance 1 at distance 4, a blend of 1
        // gives a gain of 1 / (1 + 3) = 0.25, and 0.5 gives 1 / (1 + 1.5) = 0.4.
        alSourcef(s, AL_ROLLOFF_FACTOR, v.spatialBlend);
        alSourcef(s, AL_REFERENCE_DISTANCE, v.minDistance);
        alSourcef(s, AL_MAX_DISTANCE, v.maxDistance);
    }
    bool halt = paused_ || v.paused || v.pitch <= 0.0f;
    // Acts on a change alone, since alSourcePlay on a source that is already playing starts it
    // again from the beginning.
    if (halt != p.halted) {
        if (halt) alSourcePause(s);
        else alSourcePlay(s);
        p.halted = halt;
    }
}

void OpenAlBackend::stopVoice(uint64_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
    check("stopping a voice");
}

void OpenAlBackend::setListener(const ListenerPose& pose) {
    glm::vec3 p = toAl(pose.position);
    // With no rotation this gives a facing of (0, 0, -1), which is AL's own default.
    glm::vec3 at = toAl(pose.rotation * glm::vec3(0, 0, 1));
    glm::vec3 up = toAl(pose.rotation * glm::vec3(0, 1, 0));
    const ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    check("moving the listener");
}

ALuint OpenAlBackend::sourceOf(uint64_t voiceId) const {
    auto it = voices_.find(voiceId);
    return it == voices_.end() ? 0 : it->second.source;
}

void OpenAlBackend::setPaused(bool paused) { paused_ = paused; }  // applied by the next updates

void OpenAlBackend::endFrame() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sky
