#pragma once
// An animation clip: keyframe tracks on properties of an object and its children, and
// events that call a method by name on the animated object at a time. Clips live in
// assets/resources/NAME.json as {"animationClip": {...}} or inline in a component.
//
//   {"name": "FadeIn", "wrapMode": "Once",
//    "tracks": [{"property": "CanvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]},
//               {"path": "Panel", "property": "anchoredPosition.x", "interpolation": "Smooth",
//                "keys": [[0, -400], [0.5, 0]]},
//               {"path": "Digit", "property": "Text.enabled", "keys": [[0, 1], [1, 0]]}],
//    "events": [{"time": 0.5, "function": "OnFaded", "argument": 1}]}
//
// Keys are [time, value...] with as many values as the property has channels. Properties:
// "active" (the object's active flag), "position", "rotation" (Euler degrees), "scale"
// (local, of the Transform), "anchoredPosition", "sizeDelta", "anchorMin", "anchorMax",
// "pivot" (RectTransform), "CLASS.enabled" (a component's enabled flag), and "CLASS.FIELD"
// for a reflected bool, int, float, vector or colour field ("CanvasGroup.alpha",
// "Image.color", "Image.fillAmount", "Text.color"). A suffix .x .y .z .w or .r .g .b .a
// animates one channel of a vector or colour. Flags and ints step from key to key.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/MethodBinding.h"

namespace sky {

template <class R>
class RecordBuilder;

enum class ClipWrapMode { Once, Loop, PingPong, ClampForever };
enum class KeyInterpolation { Linear, Constant, Smooth };

struct AnimationTrack {
    std::string path;
    std::string property;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<std::vector<float>> keys;
    static void reflect(RecordBuilder<AnimationTrack>& r);

    int width() const { return keys.empty() ? 0 : (int)keys.front().size() - 1; }
    // The values at time t; `out` receives width() floats. `stepped` holds each key's value.
    void sample(double t, bool stepped, float* out) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    CallArgument argument;
    static void reflect(RecordBuilder<AnimationEvent>& r);
};

struct AnimationClipData {
    std::string name;
    float length = -1.0f;  // negative: up to the last key or event
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    static void reflect(RecordBuilder<AnimationClipData>& r);

    float duration() const;
    std::string problem() const;  // empty when the clip is well formed
};

class AnimationClip : public Asset {
public:
    static constexpr const char* kAssetKind = "animclip";
    const char* assetKind() const override { return kAssetKind; }
    AnimationClipData data;
};

}  // namespace sky
