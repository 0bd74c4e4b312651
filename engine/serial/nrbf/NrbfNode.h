#pragma once
// The nodes of an object graph: class instances and arrays.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/nrbf/NrbfTypes.h"
#include "engine/serial/nrbf/NrbfValue.h"

namespace sky {

// A class's shape: its full name, its library and its members in order. Objects of one
// class share one NrbfClass, which lets the writer emit the shape once per file.
struct NrbfClass {
    std::string name;     // full type name, e.g. "JOV_Lib.JOV_Data"
    std::string library;  // the library's full name; empty for the system library
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;  // same length as memberNames

    // -1 when the class has no member of that name.
    int memberIndex(std::string_view memberName) const;
    bool isSystem() const { return library.empty(); }
    bool sameShape(const NrbfClass& other) const;
};

struct NrbfNode {
    enum class Kind : uint8_t { Object, Array };

    Kind kind = Kind::Object;

    // Object: its class, and one value per member in the class's order.
    std::shared_ptr<const NrbfClass> cls;

    // Array: element type, shape and dimensions; elements are in row-major order.
    NrbfType elementType;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<int32_t> lengths;      // one per dimension
    std::vector<int32_t> lowerBounds;  // one per dimension for the offset shapes, else empty

    std::vector<NrbfValue> values;  // member values or array elements

    bool isObject() const { return kind == Kind::Object; }
    bool isArray() const { return kind == Kind::Array; }
    const std::string& className() const;  // "" for arrays
    // The value of a member, or nullptr when this is not an object with that member.
    const NrbfValue* member(std::string_view memberName) const;
    NrbfValue* member(std::string_view memberName);
};

}  // namespace sky
