#pragma once
// A scene object as the generator builds it: name, id, transform, components with their
// fields, children. References to other objects are taken with ref() at any time; ids are
// handed out on first use, so an object can be referenced before it is placed.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gen {

using json = nlohmann::ordered_json;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

class Node {
public:
    explicit Node(std::string name) : name_(std::move(name)) {}

    Node* add(const std::string& name);
    Node* addTemplate(const std::string& name, const std::string& templateName);

    // The fields of a component of that type, added on first use.
    json& comp(const std::string& type);
    void disable(const std::string& type);  // the component starts disabled

    Node& setActive(bool a) { active_ = a; return *this; }
    Node& setTag(std::string t) { tag_ = std::move(t); return *this; }
    Node& at(Vec3 p) { position_ = p; return *this; }
    Node& rotated(Vec3 r) { rotation_ = r; return *this; }
    Node& scaled(Vec3 s) { scale_ = s; return *this; }

    json ref();  // {"ref": id}
    const std::string& name() const { return name_; }
    Node* child(size_t i) const { return children_.at(i).get(); }
    Node* child(const std::string& name) const;
    json toJson() const;

    static void resetIds() { nextId_ = 1; }

private:
    std::string name_;
    std::string template_;
    std::string tag_;
    bool active_ = true;
    int id_ = 0;
    std::optional<Vec3> position_, rotation_, scale_;
    json components_ = json::array();
    std::vector<std::unique_ptr<Node>> children_;
    static inline int nextId_ = 1;
};

json vec(Vec3 v);
json vec2(double x, double y);

}  // namespace gen
