#include "engine/core/Random.h"

#include <random>

namespace sky {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(12345);
    return e;
}
}  // namespace

void Random::seed(uint64_t s) { engine().seed(s); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Own arithmetic instead of std::uniform_int_distribution so results repeat across
    // standard libraries.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return int(int64_t(lo) + int64_t(engine()() % span));
}

float Random::value() { return float(double(engine()() >> 11) / double((1ull << 53) - 1)); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace sky
