#pragma once
// Builds object trees from their JSON form (scene files, template files, copies made by
// instantiate). Two passes: build() creates objects and components and records ids;
// finish() sets every field, so references may point forward. Nothing runs hooks: the
// caller places the trees and activates them.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Serialization.h"

namespace sky {

class Component;
class GameObject;

class ObjectReader {
public:
    // Objects nested deeper than this are refused: the tree is built by recursion, and a
    // hostile or broken file must not be able to exhaust the stack.
    static constexpr int kMaxDepth = 256;

    explicit ObjectReader(LoadContext& ctx) : ctx_(ctx) {}
    std::unique_ptr<GameObject> build(const nlohmann::json& object);
    void finish();

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        std::string objectPath;
    };
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& o, const std::string& parentPath, int depth);
    LoadContext& ctx_;
    std::vector<PendingFields> pending_;
};

// Writes an object tree in the same form; references inside the tree become local ids,
// references outside it are kept as externals of the context.
class ObjectWriter {
public:
    static nlohmann::json write(const GameObject& root, SaveContext& ctx);
};

// Applies transform data of an object's JSON form ("position", "rotation", "scale").
void readTransform(GameObject& g, const nlohmann::json& o, LoadContext& ctx);

}  // namespace sky
