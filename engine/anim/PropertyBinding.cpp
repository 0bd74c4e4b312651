/*
 * Ties one animation track to a property of an object and writes sampled values into it. bind()
 * does the lookups once: it finds the object, and resolve() settles kind_, width_ and stepped_.
 * apply() then repeats for each sample, reading the current value, replacing the animated channels
 * and writing the whole back. Reflected fields take a separate path through JSON in applyField().
 * If the object or a needed component is gone, apply() does nothing.
 */
#include "engine/anim/PropertyBinding.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/AnimatedProperty.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {
// Both letter sets map to the same indexes, so "Image.color.x" and "Image.color.r" mean the same
// channel.
int channelOf(char c) {
    switch (c) {
        case 'x': case 'r': return 0;
        case 'y': case 'g': return 1;
        case 'z': case 'b': return 2;
        case 'w': case 'a': return 3;
        default: return -1;
    }
}

// Number of floats per key for a field kind; 0 marks a kind that cannot be animated, which
// resolve() reports as an error.
int widthOfKind(const std::string& kind) {
    if (kind == "bool" || kind == "int" || kind == "float" || kind == "enum") return 1;
    if (kind == "vec2") return 2;
    if (kind == "vec3") return 3;
    if (kind == "vec4" || kind == "color") return 4;
    return 0;
}
}  // namespace

bool PropertyBinding::bind(GameObject& root, const AnimationTrack& track, std::string& error) {
    GameObject* target = track.path.empty() ? &root : root.findChild(track.path);
    if (!target) {
        error = "no object \"" + track.path + "\" under " + root.path();
        return false;
    }
    object_ = target;
    channel_ = -1;
    // The full name is tried first, so a field whose own name is a single letter is not mistaken
    // for a channel.
    if (!resolve(*target, track.property, error)) {
        // "anchoredPosition.x": one channel of a vector property.
        const std::string& p = track.property;
        int ch = p.size() > 2 && p[p.size() - 2] == '.' ? channelOf(p.back()) : -1;
        std::string ignored;
        // "sizeDelta.x" becomes "sizeDelta" with channel 0. A ".z" on a property of width 2 is
        // refused, and so is any channel of a single value. On failure the error from the first
        // attempt stays, as it speaks of the name the clip really uses.
        if (ch < 0 || !resolve(*target, p.substr(0, p.size() - 2), ignored) || width_ <= ch || width_ < 2) return false;
        channel_ = ch;
        error.clear();
    }
    const int needed = channel_ >= 0 ? 1 : width_;
    // apply() reads exactly this many floats, so the track must supply them: "position" needs keys
    // of four numbers, a time and three values, while "position.x" needs two.
    if (track.width() != needed) {
        error = "\"" + track.property + "\" takes " + std::to_string(needed) + " value(s) per key, the track has " +
                std::to_string(track.width());
        return false;
    }
    return true;
}

// Clears what an earlier attempt left, since bind() may call this twice. Fixed names are checked
// first, then registered short forms, then "CLASS.member". channel_ is not touched here; it
// belongs to bind().
bool PropertyBinding::resolve(GameObject& target, const std::string& property, std::string& error) {
    stepped_ = false;
    component_.reset();
    field_ = nullptr;
    property_ = nullptr;
    auto simple = [&](Kind k, int w) {
        kind_ = k;
        width_ = w;
        return true;
    };
    if (property == "active") {
        stepped_ = true;
        return simple(Kind::Active, 1);
    }
    if (property == "position") return simple(Kind::Position, 3);
    if (property == "rotation") return simple(Kind::Rotation, 3);
    if (property == "scale") return simple(Kind::Scale, 3);
    if (const AnimatedProperty* p = AnimatedProperty::findShortForm(property)) {
        Component* c = p->componentOn(target);
        if (!c) {
            error = target.path() + " has no " + p->shortFormClass + " for \"" + property + "\"";
            return false;
        }
        component_ = Ref<Component>(c);
        property_ = p;
        return simple(Kind::Registered, p->width);
    }

    size_t dot = property.find('.');
    if (dot == std::string::npos) {
        error = "unknown property \"" + property + "\"";
        return false;
    }
    std::string cls = property.substr(0, dot), member = property.substr(dot + 1);
    Component* c = target.getComponent(cls);
    if (!c) {
        error = target.path() + " has no " + cls + " for \"" + property + "\"";
        return false;
    }
    component_ = Ref<Component>(c);
    if (member == "enabled") {
        stepped_ = true;
        return simple(Kind::Enabled, 1);
    }
    // A registered property wins over a reflected field of the same name and is written through
    // its own get and set, without the JSON round trip.
    if (const AnimatedProperty* p = AnimatedProperty::find(*c, member)) {
        property_ = p;
        return simple(Kind::Registered, p->width);
    }
    const FieldInfo* f = c->type().findField(member);
    int w = f ? widthOfKind(f->kind) : 0;
    if (!w) {
        error = f ? "\"" + property + "\" is not a number, flag, vector or colour" : cls + " has no field \"" + member + "\"";
        return false;
    }
    field_ = f;
    // These kinds hold each key's value. Blending a flag from 1 to 0 would flip it halfway between
    // the keys.
    stepped_ = f->kind == "bool" || f->kind == "int" || f->kind == "enum";
    return simple(Kind::Field, w);
}

void PropertyBinding::apply(const float* in) const {
    GameObject* g = object_.get();
    if (!g) return;
    Component* c = component_.get();
    // The transform kinds and Active work on the object alone; the rest need their component to be
    // alive.
    if (kind_ != Kind::Active && kind_ != Kind::Position && kind_ != Kind::Rotation && kind_ != Kind::Scale && !c) return;

    // Start from the current value so that a single channel leaves the others alone.
    float v[4] = {0, 0, 0, 0};
    // Copies n floats starting at the address of x, relying on the vector's components lying next
    // to each other in memory.
    auto load = [&](const float* src, int n) { std::copy(src, src + n, v); };
    Transform& t = g->transform();
    switch (kind_) {
        case Kind::Active: v[0] = g->activeSelf() ? 1.0f : 0.0f; break;
        case Kind::Position: load(&t.localPosition().x, 3); break;
        case Kind::Rotation: { glm::vec3 e = t.localEulerAngles(); load(&e.x, 3); break; }
        case Kind::Scale: load(&t.localScale().x, 3); break;
        case Kind::Enabled: v[0] = c->enabled() ? 1.0f : 0.0f; break;
        case Kind::Registered: property_->get(*c, v); break;
        case Kind::Field: return applyField(in);
    }
    // With position (1, 2, 3), channel 1 and an input of 5, the result is (1, 5, 3).
    if (channel_ >= 0) v[channel_] = in[0];
    else std::copy(in, in + width_, v);

    switch (kind_) {
        // Switches only on a real change, since this runs for every sample. The call may stop the
        // player that is writing, so nothing uses the binding's state afterwards.
        case Kind::Active: if (g->activeSelf() != (v[0] > 0.5f)) g->setActive(v[0] > 0.5f); break;
        case Kind::Position: t.setLocalPosition({v[0], v[1], v[2]}); break;
        case Kind::Rotation: t.setLocalEulerAngles({v[0], v[1], v[2]}); break;
        case Kind::Scale: t.setLocalScale({v[0], v[1], v[2]}); break;
        case Kind::Enabled: if (c->enabled() != (v[0] > 0.5f)) c->setEnabled(v[0] > 0.5f); break;
        case Kind::Registered: property_->set(*c, v); break;
        case Kind::Field: break;
    }
}

// Saves the field to JSON, changes the animated part and loads it back, so the field's own codec
// does the conversion for each kind.
void PropertyBinding::applyField(const float* in) const {
    Component* c = component_.get();
    if (!c || !field_) return;
    SaveContext save;
    json current = field_->save(*c, save);
    json next;
    if (width_ == 1) {
        float x = in[0];
        if (field_->kind == "bool") next = x > 0.5f;
        else if (field_->kind == "int" || field_->kind == "enum") next = (int)std::lround(x);
        else next = x;
    } else {
        // The current array supplies the channels not animated: colour [1, 1, 1, 1] with channel 3
        // set to 0.25 becomes [1, 1, 1, 0.25]. If the saved value has another shape, zeros of the
        // right width take its place, so the indexes below stay in range.
        next = current.is_array() && (int)current.size() == width_ ? current : json(std::vector<float>(width_, 0.0f));
        if (channel_ >= 0) next[channel_] = in[0];
        else
            for (int i = 0; i < width_; ++i) next[i] = in[i];
    }
    LoadContext ctx;
    ctx.objectPath = c->gameObject().path();
    ctx.fieldName = field_->name;
    field_->load(*c, next, ctx);
}

}  // namespace sky
