/*
 * Holds an RGBA colour as four floats, opaque white by default and compared exactly, channel by
 * channel.
 */
#pragma once

namespace sky {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace sky
