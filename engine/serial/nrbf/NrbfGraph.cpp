/*
 * Builds and queries object graphs held as a flat vector of nodes. Objects, arrays and lists all
 * enter through addNode, which hands back an index that values then carry as a reference. A
 * generic list takes two nodes, an items array and an object pointing at it, and listItems follows
 * that path back through find and member. The list class name is built from the same prefix that
 * listItems tests for, so the two must change together.
 */
#include "engine/serial/nrbf/NrbfGraph.h"

namespace sky {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// What Add() one item at a time leaves as the capacity of a fresh list.
int32_t grownCapacity(size_t count) {
    if (count == 0) return 0;
    // Doubling starts at 4, so 4 items give 4 and 5 items give 8.
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// Gives the declared type of _items: a list of Int32 gets an Int32 array, and a list of a class
// gets the class name plus "[]" in the same library. Kinds without a case here are declared as an
// object array.
NrbfType arrayOf(const NrbfType& itemType) {
    switch (itemType.binaryType) {
        case NrbfBinaryType::String: return NrbfType::stringArray();
        case NrbfBinaryType::Primitive: return NrbfType::primitiveArray(itemType.primitive);
        case NrbfBinaryType::Class:
            return NrbfType::userClass(itemType.className + "[]", itemType.library);
        case NrbfBinaryType::SystemClass: return NrbfType::systemClass(itemType.className + "[]");
        default: return NrbfType::objectArray();
    }
}

}  // namespace

std::shared_ptr<const NrbfClass> NrbfGraph::makeClass(
    std::string name, std::string library,
    std::vector<std::pair<std::string, NrbfType>> members) {
    auto cls = std::make_shared<NrbfClass>();
    cls->name = std::move(name);
    cls->library = std::move(library);
    for (auto& [memberName, type] : members) {
        cls->memberNames.push_back(std::move(memberName));
        cls->memberTypes.push_back(std::move(type));
    }
    return cls;
}

// The number of values is not checked against the class. An object may be added empty and filled
// later, as the reader does.
NrbfRef NrbfGraph::addObject(std::shared_ptr<const NrbfClass> cls, std::vector<NrbfValue> values) {
    NrbfNode node;
    node.kind = NrbfNode::Kind::Object;
    node.cls = std::move(cls);
    node.values = std::move(values);
    return addNode(std::move(node));
}

NrbfRef NrbfGraph::addArray(NrbfType elementType, std::vector<NrbfValue> elements) {
    NrbfNode node;
    node.kind = NrbfNode::Kind::Array;
    node.elementType = std::move(elementType);
    node.lengths = {static_cast<int32_t>(elements.size())};
    node.values = std::move(elements);
    return addNode(std::move(node));
}

// Nodes are only appended, so an index stays valid as the graph grows, while a pointer or
// reference to a node may dangle after the next add.
NrbfRef NrbfGraph::addNode(NrbfNode node) {
    nodes_.push_back(std::move(node));
    return NrbfRef{static_cast<uint32_t>(nodes_.size() - 1)};
}

std::string NrbfGraph::qualifiedTypeName(const NrbfType& type) {
    switch (type.binaryType) {
        case NrbfBinaryType::Primitive:
            return std::string(nrbfPrimitiveTypeName(type.primitive)) + ", " +
                   std::string(kNrbfSystemLibrary);
        case NrbfBinaryType::String:
            return "System.String, " + std::string(kNrbfSystemLibrary);
        case NrbfBinaryType::SystemClass:
            return type.className + ", " + std::string(kNrbfSystemLibrary);
        case NrbfBinaryType::Class: return type.className + ", " + type.library;
        default: return "System.Object, " + std::string(kNrbfSystemLibrary);
    }
}

std::string NrbfGraph::listClassName(const NrbfType& itemType) {
    return std::string(kListPrefix) + qualifiedTypeName(itemType) + "]]";
}

NrbfType NrbfGraph::listType(const NrbfType& itemType) {
    return NrbfType::systemClass(listClassName(itemType));
}

NrbfRef NrbfGraph::addList(const NrbfType& itemType, std::vector<NrbfValue> items,
                           int32_t capacity) {
    const int32_t size = static_cast<int32_t>(items.size());
    // With 5 items, a capacity of -1 becomes 8 and a capacity of 3 becomes 5.
    if (capacity < size) capacity = capacity < 0 ? grownCapacity(items.size()) : size;

    NrbfRef itemsArray;
    const std::string className = listClassName(itemType);
    if (capacity == 0) {
        // The key is the full list class name, so each item type gets its own empty array.
        auto it = emptyListArrays_.find(className);
        if (it == emptyListArrays_.end())
            it = emptyListArrays_.emplace(className, addArray(itemType, {})).first;
        itemsArray = it->second;
    } else {
        items.resize(static_cast<size_t>(capacity));
        itemsArray = addArray(itemType, std::move(items));
    }

    // _version gets the item count too, since each Add raises it by one.
    auto cls = makeClass(className, "",
                         {{"_items", arrayOf(itemType)},
                          {"_size", NrbfType::primitiveType(NrbfPrimitive::Int32)},
                          {"_version", NrbfType::primitiveType(NrbfPrimitive::Int32)}});
    return addObject(std::move(cls), {NrbfValue::ref(itemsArray), NrbfValue::int32(size),
                                      NrbfValue::int32(size)});
}

std::optional<std::vector<NrbfValue>> NrbfGraph::listItems(const NrbfValue& list) const {
    if (list.isNull()) return std::vector<NrbfValue>{};
    const NrbfNode* node = find(list);
    if (!node || !node->isObject() || !node->className().starts_with(kListPrefix))
        return std::nullopt;
    const NrbfValue* items = node->member("_items");
    const NrbfValue* size = node->member("_size");
    if (!items || !size || !size->isPrimitive() ||
        size->primitiveType() != NrbfPrimitive::Int32)
        return std::nullopt;
    const int64_t count = size->asInt();
    if (items->isNull() && count == 0) return std::vector<NrbfValue>{};
    const NrbfNode* array = find(*items);
    // Only a one-dimensional array with at least _size slots counts. With 4 slots and a _size of
    // 3, the first three are copied and the spare one is left out.
    if (!array || !array->isArray() || array->lengths.size() != 1 || count < 0 ||
        static_cast<uint64_t>(count) > array->values.size())
        return std::nullopt;
    return std::vector<NrbfValue>(array->values.begin(), array->values.begin() + count);
}

const NrbfNode* NrbfGraph::find(const NrbfValue& value) const {
    if (!value.isRef() || !contains(value.asRef())) return nullptr;
    return &nodes_[value.asRef().index];
}

const NrbfValue* NrbfGraph::member(const NrbfValue& object, std::string_view memberName) const {
    const NrbfNode* node = find(object);
    return node ? node->member(memberName) : nullptr;
}

}  // namespace sky
