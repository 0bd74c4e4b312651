#pragma once
// The generator's own random numbers (splitmix64): the same seed gives the same course on
// every machine and library, which the standard distributions do not promise.
#include <cstdint>

namespace levelgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= x < 1
    double unit() { return (double)(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // lo..hi inclusive
    int pick(int lo, int hi) { return lo + (int)(next() % (uint64_t)(hi - lo + 1)); }
    bool chance(double p) { return unit() < p; }
    int sign() { return (next() & 1) ? 1 : -1; }

private:
    uint64_t state_;
};

}  // namespace levelgen
