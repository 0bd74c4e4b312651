#pragma once
// One track of a clip tied to the object and component it animates. Bound when a clip
// starts; a binding whose target has gone does nothing.
#include <string>

#include "engine/core/Ref.h"

namespace sky {

class Component;
class GameObject;
struct AnimatedProperty;
struct AnimationTrack;
struct FieldInfo;

class PropertyBinding {
public:
    // False, with the reason in `error`, when the path or the property does not resolve or
    // the track's keys have the wrong number of values for it.
    bool bind(GameObject& root, const AnimationTrack& track, std::string& error);
    // Writes the values (width() floats, or one for a single channel).
    void apply(const float* values) const;
    bool stepped() const { return stepped_; }

private:
    // Registered: a property another layer lets animation drive (see AnimatedProperty).
    enum class Kind { Active, Position, Rotation, Scale, Enabled, Registered, Field };
    bool resolve(GameObject& target, const std::string& property, std::string& error);
    void applyField(const float* values) const;

    Kind kind_ = Kind::Active;
    Ref<GameObject> object_;
    Ref<Component> component_;
    const FieldInfo* field_ = nullptr;
    const AnimatedProperty* property_ = nullptr;
    int width_ = 0;     // channels of the property
    int channel_ = -1;  // the one channel animated, or -1 for all
    bool stepped_ = false;
};

}  // namespace sky
