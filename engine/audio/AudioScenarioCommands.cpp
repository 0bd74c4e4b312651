// Scenario expectations of the audio layer, read from what the audio system plays (the
// same on the silent backend as on the sound device):
//   expect audio PATH playing|silent       the source's own clip plays / does not
//   expect audio PATH gain [OP] VALUE      its effective volume (mute and listener applied)
//   expect listener [OP] VALUE             the listener (overall) volume
#include <cmath>
#include <string>

#include "engine/core/ObjectPath.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace sky {
namespace {

ScenarioOutcome failure(std::string why) { return {false, std::move(why)}; }

bool holds(float actual, const std::string& op, float expected) {
    bool close = std::abs(actual - expected) <= 1e-4f * std::max(1.0f, std::abs(expected));
    if (op == "==") return close;
    if (op == "!=") return !close;
    if (op == "<") return actual < expected && !close;
    if (op == "<=") return actual <= expected || close;
    if (op == ">") return actual > expected && !close;
    if (op == ">=") return actual >= expected || close;
    return false;
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

ScenarioOutcome compareNumber(float actual, const ScenarioArgs& a, size_t at) {
    std::string op = "==";
    if (a.size() == at + 2 && isOp(a[at])) op = a[at++];
    if (a.size() != at + 1) return failure("a value is missing");
    return {holds(actual, op, std::stof(a[at])), std::to_string(actual)};
}

ScenarioOutcome expectAudio(const ScenarioArgs& a) {
    if (a.size() < 2) return failure("write: expect audio PATH playing|silent | gain [OP] VALUE");
    PathResult r = resolveObjectPath(a[0]);
    if (!r.object) return failure(r.error);
    AudioSource* s = r.object->getComponent<AudioSource>();
    if (!s) return failure(r.object->path() + " has no AudioSource");
    AudioSystem* sys = AudioSystem::instance();
    const AudioVoice* v = sys ? sys->mainVoice(*s) : nullptr;
    bool playing = v && !v->paused;
    if (a[1] == "playing" || a[1] == "silent") {
        std::string state = playing ? "playing " + v->clipName : "silent";
        return {playing == (a[1] == "playing") && a.size() == 2, state};
    }
    if (a[1] == "gain") {
        if (!v) return failure("nothing plays on " + r.object->path());
        return compareNumber(v->volume, a, 2);
    }
    return failure("write: expect audio PATH playing|silent | gain [OP] VALUE");
}

ScenarioOutcome expectListener(const ScenarioArgs& a) {
    if (a.empty()) return failure("write: expect listener [OP] VALUE");
    return compareNumber(AudioListener::volume(), a, 0);
}

const bool registered = [] {
    ScenarioExtensions::addExpectation("audio", expectAudio);
    ScenarioExtensions::addExpectation("listener", expectListener);
    return true;
}();

}  // namespace
}  // namespace sky
