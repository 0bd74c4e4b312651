/*
 * Packs every kind of value into one kind tag, a 64-bit payload and a text, and reads it back with
 * conversions. Numbers and references live in the payload, strings and decimals in the text. The
 * factories leave unused fields at their defaults, so the defaulted equality compares like with
 * like.
 */
#include "engine/serial/nrbf/NrbfValue.h"

#include <bit>

namespace sky {

NrbfValue NrbfValue::boolean(bool v) { return primitive(NrbfPrimitive::Boolean, v ? 1 : 0); }

NrbfValue NrbfValue::int32(int32_t v) {
    // Going through uint32_t keeps the upper half of the payload zero: -1 is stored as
    // 0x00000000FFFFFFFF, not as 64 set bits. asInt() narrows to int32_t again to get the sign
    // back.
    return primitive(NrbfPrimitive::Int32, static_cast<uint32_t>(v));
}

NrbfValue NrbfValue::int64(int64_t v) {
    return primitive(NrbfPrimitive::Int64, static_cast<uint64_t>(v));
}

NrbfValue NrbfValue::float32(float v) {
    // Stores the bit pattern, not a rounded number, so -0.0 and NaN payloads are kept; equality is
    // then by bits too.
    return primitive(NrbfPrimitive::Single, std::bit_cast<uint32_t>(v));
}

NrbfValue NrbfValue::float64(double v) {
    return primitive(NrbfPrimitive::Double, std::bit_cast<uint64_t>(v));
}

NrbfValue NrbfValue::primitive(NrbfPrimitive type, uint64_t bits) {
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.primitive_ = type;
    v.bits_ = bits;
    return v;
}

NrbfValue NrbfValue::decimal(std::string text) {
    // The payload stays 0; the digits exist only as text, which is why the number readers give
    // their fallback for a Decimal.
    NrbfValue v = primitive(NrbfPrimitive::Decimal, 0);
    v.text_ = std::move(text);
    return v;
}

NrbfValue NrbfValue::string(std::string text) {
    NrbfValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

NrbfValue NrbfValue::ref(NrbfRef node) {
    NrbfValue v;
    v.kind_ = Kind::Ref;
    v.bits_ = node.index;
    return v;
}

const std::string& NrbfValue::asString() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return kind_ == Kind::String ? text_ : empty;
}

bool NrbfValue::asBool(bool fallback) const {
    if (kind_ != Kind::Primitive || primitive_ != NrbfPrimitive::Boolean) return fallback;
    return bits_ != 0;
}

int64_t NrbfValue::asInt(int64_t fallback) const {
    if (kind_ != Kind::Primitive) return fallback;
    switch (primitive_) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::Char:
        case NrbfPrimitive::UInt16:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Int64:
        // A UInt64 of 2^63 or more comes out negative here.
        case NrbfPrimitive::TimeSpan: return static_cast<int64_t>(bits_);
        // The narrowing casts restore the sign: a payload of 0xFF reads as -1.
        case NrbfPrimitive::SByte: return static_cast<int8_t>(bits_);
        case NrbfPrimitive::Int16: return static_cast<int16_t>(bits_);
        case NrbfPrimitive::Int32: return static_cast<int32_t>(bits_);
        default: return fallback;
    }
}

double NrbfValue::asDouble(double fallback) const {
    if (kind_ != Kind::Primitive) return fallback;
    if (primitive_ == NrbfPrimitive::Double) return std::bit_cast<double>(bits_);
    if (primitive_ == NrbfPrimitive::Single)
        return std::bit_cast<float>(static_cast<uint32_t>(bits_));
    // Handled before asInt() so that values of 2^63 and up stay positive.
    if (primitive_ == NrbfPrimitive::UInt64) return static_cast<double>(bits_);
    if (primitive_ == NrbfPrimitive::Decimal || primitive_ == NrbfPrimitive::DateTime)
        return fallback;
    // The types left at this point are all ones asInt() converts, so its 0 is never used as a
    // fallback.
    return static_cast<double>(asInt(0));
}

}  // namespace sky
