#pragma once
// Limits every download of an HttpClient obeys. The defaults suit the game; tests
// shorten the timeouts.
#include <chrono>
#include <cstddef>

namespace sky {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    size_t maxTextBytes = 1u << 20;   // 1 MiB
    size_t maxImageBytes = 4u << 20;  // 4 MiB
    long maxRedirects = 5;
};

}  // namespace sky
