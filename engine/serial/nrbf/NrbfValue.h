#pragma once
// One value in an object graph: null, a primitive, a string, or a reference to an
// object or array node of the graph that holds it.
#include <cstdint>
#include <string>

#include "engine/serial/nrbf/NrbfTypes.h"

namespace sky {

// Index of a node in its NrbfGraph.
struct NrbfRef {
    uint32_t index = 0;
    bool operator==(const NrbfRef&) const = default;
};

class NrbfValue {
public:
    enum class Kind : uint8_t { Null, Primitive, String, Ref };

    NrbfValue() = default;  // null

    static NrbfValue null() { return {}; }
    static NrbfValue boolean(bool v);
    static NrbfValue int32(int32_t v);
    static NrbfValue int64(int64_t v);
    static NrbfValue float32(float v);
    static NrbfValue float64(double v);
    // Any primitive from its raw payload: the value's bits for numbers, the code point for
    // Char, 0/1 for Boolean. Decimal takes its text instead (see decimal()).
    static NrbfValue primitive(NrbfPrimitive type, uint64_t bits);
    static NrbfValue decimal(std::string text);
    static NrbfValue string(std::string text);
    static NrbfValue ref(NrbfRef node);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isPrimitive() const { return kind_ == Kind::Primitive; }
    bool isString() const { return kind_ == Kind::String; }
    bool isRef() const { return kind_ == Kind::Ref; }

    NrbfPrimitive primitiveType() const { return primitive_; }  // meaningful for primitives
    uint64_t bits() const { return bits_; }                      // raw primitive payload
    const std::string& text() const { return text_; }            // string or decimal text

    // Readers with a fallback: asString() is "" unless this is a string; the number
    // readers convert any primitive number and give the fallback for anything else.
    const std::string& asString() const;
    NrbfRef asRef() const { return NrbfRef{static_cast<uint32_t>(bits_)}; }
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;

    bool operator==(const NrbfValue&) const = default;

private:
    Kind kind_ = Kind::Null;
    NrbfPrimitive primitive_ = NrbfPrimitive::Int32;
    uint64_t bits_ = 0;
    std::string text_;
};

}  // namespace sky
