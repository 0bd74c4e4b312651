/*
 * Prefixes warnings and errors, echoes each line to standard error while echo is on, and keeps it
 * in a bounded buffer that can be read back or searched. One mutex guards both the buffer and the
 * echo flag.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace sky {
namespace {
std::mutex gMutex;
std::deque<std::string> gRing;
bool gEcho = true;
}  // namespace

void Log::debug(std::string_view m) { write(LogLevel::Debug, m); }
void Log::warning(std::string_view m) { write(LogLevel::Warning, m); }
void Log::error(std::string_view m) { write(LogLevel::Error, m); }

void Log::write(LogLevel level, std::string_view message) {
    std::string line;
    switch (level) {
        case LogLevel::Debug: break;
        case LogLevel::Warning: line = "warning: "; break;
        case LogLevel::Error: line = "error: "; break;
    }
    line.append(message);
    std::lock_guard lock(gMutex);
    if (gEcho) std::fprintf(stderr, "%s\n", line.c_str());
    gRing.push_back(std::move(line));
    // The buffer holds 8192 lines at most: the push that makes 8193 drops the oldest one.
    if (gRing.size() > kRingCapacity) gRing.pop_front();
}

std::vector<std::string> Log::lines() {
    std::lock_guard lock(gMutex);
    // Copied under the lock, so the caller can read the result without it.
    return {gRing.begin(), gRing.end()};
}

bool Log::contains(std::string_view s) {
    std::lock_guard lock(gMutex);
    for (const auto& l : gRing)
        if (l.find(s) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    std::lock_guard lock(gMutex);
    gRing.clear();
}

void Log::setEcho(bool on) {
    std::lock_guard lock(gMutex);
    gEcho = on;
}

}  // namespace sky
