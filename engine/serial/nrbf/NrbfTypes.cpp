/*
 * Builds the type descriptions that class members and array elements carry, and answers questions
 * about primitive type codes. Each factory starts from a default NrbfType and sets just the fields
 * its kind uses. The rest keep their defaults, which matters because equality compares all four
 * fields.
 */
#include "engine/serial/nrbf/NrbfTypes.h"

namespace sky {

NrbfType NrbfType::primitiveType(NrbfPrimitive p) {
    NrbfType t;
    t.binaryType = NrbfBinaryType::Primitive;
    t.primitive = p;
    return t;
}

NrbfType NrbfType::string() {
    NrbfType t;
    t.binaryType = NrbfBinaryType::String;
    return t;
}

// The defaults already describe Object, so nothing needs setting.
NrbfType NrbfType::object() { return NrbfType{}; }

NrbfType NrbfType::systemClass(std::string name) {
    NrbfType t;
    t.binaryType = NrbfBinaryType::SystemClass;
    t.className = std::move(name);
    return t;
}

NrbfType NrbfType::userClass(std::string name, std::string library) {
    NrbfType t;
    t.binaryType = NrbfBinaryType::Class;
    t.className = std::move(name);
    t.library = std::move(library);
    return t;
}

NrbfType NrbfType::objectArray() {
    NrbfType t;
    t.binaryType = NrbfBinaryType::ObjectArray;
    return t;
}

NrbfType NrbfType::stringArray() {
    NrbfType t;
    t.binaryType = NrbfBinaryType::StringArray;
    return t;
}

NrbfType NrbfType::primitiveArray(NrbfPrimitive p) {
    NrbfType t;
    t.binaryType = NrbfBinaryType::PrimitiveArray;
    t.primitive = p;
    return t;
}

// Accepts the codes that NrbfPrimitive names: 4 is a gap in the enum, and 0 and anything above 16
// lie outside it. A raw byte can be tested here before it is cast to the enum.
bool nrbfIsKnownPrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

int nrbfPrimitiveSize(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: return 4;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: return 8;
        // No fixed size exists for these two, so a caller has to handle them before relying on the
        // size, as rawPrimitive() in the writer does.
        case NrbfPrimitive::Char:
        case NrbfPrimitive::Decimal: return 0;
    }
    // Reached only by a value that is no enumerator, such as an unchecked cast of 4.
    return 0;
}

std::string_view nrbfPrimitiveTypeName(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Boolean: return "System.Boolean";
        case NrbfPrimitive::Byte: return "System.Byte";
        case NrbfPrimitive::Char: return "System.Char";
        case NrbfPrimitive::Decimal: return "System.Decimal";
        case NrbfPrimitive::Double: return "System.Double";
        case NrbfPrimitive::Int16: return "System.Int16";
        case NrbfPrimitive::Int32: return "System.Int32";
        case NrbfPrimitive::Int64: return "System.Int64";
        case NrbfPrimitive::SByte: return "System.SByte";
        case NrbfPrimitive::Single: return "System.Single";
        case NrbfPrimitive::TimeSpan: return "System.TimeSpan";
        case NrbfPrimitive::DateTime: return "System.DateTime";
        case NrbfPrimitive::UInt16: return "System.UInt16";
        case NrbfPrimitive::UInt32: return "System.UInt32";
        case NrbfPrimitive::UInt64: return "System.UInt64";
    }
    // A value outside the enum gets this general name instead of an empty one.
    return "System.Object";
}

}  // namespace sky
