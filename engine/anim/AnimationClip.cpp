/*
 * Registers the fields of clips, tracks and events for reflection, evaluates tracks, measures
 * clips and loads them from .json resources. loadClip() fills the data through the field codec,
 * gives an unnamed clip the resource's name and then runs problem(). sample() and duration() index
 * keys directly, so they count on the rules problem() tests: no empty track, equal key sizes,
 * times in order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/CallArgumentCodec.h"

SKY_ENUM(sky::ClipWrapMode, "Once", "Loop", "PingPong", "ClampForever")
SKY_ENUM(sky::KeyInterpolation, "Linear", "Constant", "Smooth")

namespace sky {

void AnimationTrack::reflect(RecordBuilder<AnimationTrack>& r) {
    r.field("path", &AnimationTrack::path);
    r.field("property", &AnimationTrack::property);
    r.field("interpolation", &AnimationTrack::interpolation);
    r.field("keys", &AnimationTrack::keys);
}

void AnimationEvent::reflect(RecordBuilder<AnimationEvent>& r) {
    r.field("time", &AnimationEvent::time);
    r.field("function", &AnimationEvent::function);
    r.field("argument", &AnimationEvent::argument);
}

void AnimationClipData::reflect(RecordBuilder<AnimationClipData>& r) {
    r.field("name", &AnimationClipData::name);
    r.field("length", &AnimationClipData::length);
    r.field("wrapMode", &AnimationClipData::wrapMode);
    r.field("tracks", &AnimationClipData::tracks);
    r.field("events", &AnimationClipData::events);
}

// Finds the key at or before t and blends towards the next one. Before the first key the first
// value holds, after the last key the last one does, and a track without keys leaves `out`
// untouched.
void AnimationTrack::sample(double t, bool stepped, float* out) const {
    const int w = width();
    if (w <= 0) return;
    // The last key at or before t.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1][0] <= t) ++i;
    const auto& a = keys[i];
    if (stepped || interpolation == KeyInterpolation::Constant || i + 1 == keys.size() || t <= a[0]) {
        for (int c = 0; c < w; ++c) out[c] = a[c + 1];
        return;
    }
    // Here a[0] < t < b[0]. With keys [0, -400] and [0.5, 0] at t = 0.125, u is 0.25 and the
    // result -300; Smooth turns u into 0.15625 and gives -337.5.
    const auto& b = keys[i + 1];
    double span = b[0] - a[0];
    float u = span > 0 ? (float)((t - a[0]) / span) : 1.0f;
    if (interpolation == KeyInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    for (int c = 0; c < w; ++c) out[c] = a[c + 1] + (b[c + 1] - a[c + 1]) * u;
}

// A length of 0 or more is taken as given, even if keys lie beyond it. Otherwise the latest key or
// event decides: keys up to 0.5 and an event at 0.8 make 0.8.
float AnimationClipData::duration() const {
    if (length >= 0) return length;
    float d = 0;
    for (const auto& t : tracks)
        if (!t.keys.empty()) d = std::max(d, t.keys.back()[0]);
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

// Reports the first problem it meets. Two keys may share a time, which makes a jump: at that time
// sample() takes the later one.
std::string AnimationClipData::problem() const {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto& t = tracks[i];
        std::string where = "track " + std::to_string(i) + " (" + t.property + ")";
        if (t.property.empty()) return where + " names no property";
        if (t.keys.empty()) return where + " has no keys";
        size_t n = t.keys.front().size();
        if (n < 2) return where + ": a key is [time, value...]";
        for (size_t k = 0; k < t.keys.size(); ++k) {
            if (t.keys[k].size() != n) return where + ": every key needs the same number of values";
            if (t.keys[k][0] < 0) return where + ": key times are >= 0";
            if (k > 0 && t.keys[k][0] < t.keys[k - 1][0]) return where + ": keys must be in time order";
        }
    }
    for (const auto& e : events) {
        if (e.function.empty()) return "an event names no function";
        if (e.time < 0) return "event \"" + e.function + "\" has a negative time";
    }
    return {};
}

namespace {
std::shared_ptr<Asset> loadClip(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    // With exceptions off, bad JSON comes back as a discarded value instead of throwing.
    json j = json::parse(in, nullptr, false);
    LoadContext ctx;
    ctx.file = file.string();
    ctx.objectPath = name;
    if (j.is_discarded()) ctx.fail("not valid JSON");
    if (!j.is_object() || !j.contains("animationClip")) return nullptr;  // another kind of .json resource
    auto clip = std::make_shared<AnimationClip>();
    clip->setName(name);
    ctx.fieldName = "animationClip";
    FieldCodec<AnimationClipData>::load(clip->data, j["animationClip"], ctx);
    if (clip->data.name.empty()) clip->data.name = name;
    if (std::string p = clip->data.problem(); !p.empty()) ctx.fail(p);
    return clip;
}

// The loader is registered as a side effect of initialising this constant, so no other code has to
// call it.
const bool registered = [] {
    Resources::registerLoader(AnimationClip::kAssetKind, {".json"}, loadClip);
    return true;
}();
}  // namespace

}  // namespace sky
