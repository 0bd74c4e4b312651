/*
 * Builds the tree of scene objects and turns it into JSON. Parents own their children, and the raw
 * pointers handed out stay valid as long as the root lives. An id is given only when ref() is
 * first called, so references must be taken before toJson() runs, or the target is written without
 * its id.
 */
#include "Node.h"

#include <stdexcept>

namespace gen {

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json vec2(double x, double y) { return json::array({x, y}); }

Node* Node::add(const std::string& name) {
    children_.push_back(std::make_unique<Node>(name));
    return children_.back().get();
}

Node* Node::addTemplate(const std::string& name, const std::string& templateName) {
    Node* n = add(name);
    n->template_ = templateName;
    return n;
}

// Where siblings share a name, the first one added wins.
Node* Node::child(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    throw std::runtime_error("no child " + name + " under " + name_);
}

json& Node::comp(const std::string& type) {
    for (json& c : components_)
        if (c["type"] == type) return c["fields"];
    components_.push_back({{"type", type}, {"fields", json::object()}});
    return components_.back()["fields"];
}

void Node::disable(const std::string& type) {
    // Adds the component if it is missing, so the loop below finds one to switch off.
    comp(type);
    for (json& c : components_)
        if (c["type"] == type) c["enabled"] = false;
}

json Node::ref() {
    // Zero means no id yet; later calls give the same number.
    if (!id_) id_ = nextId_++;
    return {{"ref", id_}};
}

json Node::toJson() const {
    json o = json::object();
    if (!template_.empty()) o["template"] = template_;
    o["name"] = name_;
    if (id_) o["id"] = id_;
    if (!tag_.empty()) o["tag"] = tag_;
    if (!active_) o["active"] = false;
    if (position_) o["position"] = vec(*position_);
    if (rotation_) o["rotation"] = vec(*rotation_);
    if (scale_) o["scale"] = vec(*scale_);
    if (!components_.empty()) {
        json comps = json::array();
        for (const json& c : components_) {
            json e = c;
            // Works on a copy, as the node itself must stay unchanged.
            if (e["fields"].empty()) e.erase("fields");
            comps.push_back(e);
        }
        o["components"] = comps;
    }
    if (!children_.empty()) {
        json kids = json::array();
        for (const auto& c : children_) kids.push_back(c->toJson());
        o["children"] = kids;
    }
    return o;
}

}  // namespace gen
