#pragma once
// Debug log: every line goes to standard error and to an in-memory ring that tests
// and scenarios read. Safe to call from worker threads.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Debug, Warning, Error };

class Log {
public:
    static void debug(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    static std::vector<std::string> lines();         // oldest first
    static bool contains(std::string_view substring);
    static void clear();
    static void setEcho(bool toStderr);              // tests may silence stderr

    static constexpr size_t kRingCapacity = 8192;
};

}  // namespace sky
