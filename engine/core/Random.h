#pragma once
// The one engine-wide random generator; --seed fixes it so runs repeat.
#include <cstdint>

namespace sky {

class Random {
public:
    static void seed(uint64_t s);
    static int range(int minInclusive, int maxExclusive);  // max itself never comes out
    static float range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
};

}  // namespace sky
