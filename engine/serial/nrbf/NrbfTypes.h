#pragma once
// Type tags of the binary remoting format used by the cross-promotion cache file.
// The numeric values are the ones on disk.
#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

enum class NrbfPrimitive : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// How an array record lays out its dimensions.
enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The system library's identity as the platform's formatter writes it.
inline constexpr std::string_view kNrbfSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The declared type of a class member or of an array's elements.
struct NrbfType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only: the library's full name

    static NrbfType primitiveType(NrbfPrimitive p);
    static NrbfType string();
    static NrbfType object();
    static NrbfType systemClass(std::string name);
    static NrbfType userClass(std::string name, std::string library);
    static NrbfType objectArray();
    static NrbfType stringArray();
    static NrbfType primitiveArray(NrbfPrimitive p);

    bool operator==(const NrbfType&) const = default;
};

bool nrbfIsKnownPrimitive(uint8_t code);
// Bytes a primitive takes on disk; 0 for the variable-length ones (Char, Decimal).
int nrbfPrimitiveSize(NrbfPrimitive p);
// "System.Int32" and the like.
std::string_view nrbfPrimitiveTypeName(NrbfPrimitive p);

}  // namespace sky
