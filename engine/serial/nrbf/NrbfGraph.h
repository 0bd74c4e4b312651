#pragma once
// An object graph as stored in the binary remoting format: nodes owned by the graph,
// values that point at them by index (so shared and cyclic references need no care),
// and a root value.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/nrbf/NrbfNode.h"

namespace sky {

class NrbfGraph {
public:
    // A class shape to share between the objects of one class.
    static std::shared_ptr<const NrbfClass> makeClass(
        std::string name, std::string library,
        std::vector<std::pair<std::string, NrbfType>> members);

    NrbfRef addObject(std::shared_ptr<const NrbfClass> cls, std::vector<NrbfValue> values);
    // A one-dimensional, zero-based array.
    NrbfRef addArray(NrbfType elementType, std::vector<NrbfValue> elements);
    NrbfRef addNode(NrbfNode node);

    // The platform's generic list of itemType (System.Collections.Generic.List`1): members
    // _items (an array of `capacity` slots, the items followed by nulls), _size and
    // _version. capacity < 0 picks what growing the list one item at a time would give
    // (0, then 4, 8, 16...); a capacity below the item count is raised to it. Empty lists
    // of one item type share one empty array, as the platform's lists do.
    NrbfRef addList(const NrbfType& itemType, std::vector<NrbfValue> items, int32_t capacity = -1);
    // The items of a generic list (the first _size slots of _items). A null value reads as
    // an empty list; nullopt when the value is not a well-formed list.
    std::optional<std::vector<NrbfValue>> listItems(const NrbfValue& list) const;

    // "System.Collections.Generic.List`1[[System.String, mscorlib, ...]]" and the like.
    static std::string listClassName(const NrbfType& itemType);
    // The member type under which an object holds a list of itemType.
    static NrbfType listType(const NrbfType& itemType);
    // "System.String, mscorlib, ..." or "JOV_Lib.AppData_Struct, JOV_Lib, ...".
    static std::string qualifiedTypeName(const NrbfType& type);

    void setRoot(NrbfValue root) { root_ = std::move(root); }
    const NrbfValue& root() const { return root_; }

    size_t nodeCount() const { return nodes_.size(); }
    bool contains(NrbfRef ref) const { return ref.index < nodes_.size(); }
    // Precondition: contains(ref).
    const NrbfNode& node(NrbfRef ref) const { return nodes_[ref.index]; }
    NrbfNode& node(NrbfRef ref) { return nodes_[ref.index]; }

    // The node a value points at, or nullptr when it is not a reference into this graph.
    const NrbfNode* find(const NrbfValue& value) const;
    // A member of the object a value points at, or nullptr.
    const NrbfValue* member(const NrbfValue& object, std::string_view memberName) const;

private:
    std::vector<NrbfNode> nodes_;
    NrbfValue root_;
    std::map<std::string, NrbfRef> emptyListArrays_;
};

}  // namespace sky
