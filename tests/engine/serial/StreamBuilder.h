#pragma once
// Hand-made record streams for the reader's tests.
#include <cstdint>
#include <string>
#include <vector>

struct StreamBuilder {
    std::vector<uint8_t> bytes;

    StreamBuilder& u8(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& str(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            bytes.push_back(n ? (b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    StreamBuilder& string(int32_t id, const std::string& s) { return u8(6).i32(id).str(s); }
    StreamBuilder& ref(int32_t id) { return u8(9).i32(id); }
    StreamBuilder& end() { return u8(11); }
    // A system class "Box" with one member "v" of type Object.
    StreamBuilder& box(int32_t id) { return u8(4).i32(id).str("Box").i32(1).str("v").u8(2); }
    // A string array of the given length.
    StreamBuilder& stringArray(int32_t id, int32_t length) { return u8(17).i32(id).i32(length); }
};
