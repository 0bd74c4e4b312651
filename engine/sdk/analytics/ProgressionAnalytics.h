#pragma once
// The game-analytics service: ready as soon as initialize() was called. Progression
// events carry a status and up to three progression levels. They are recorded as
// service "game", event "progression", with the parameters "status" (the status name),
// "progression01", "progression02" and "progression03" (the levels, as given).
#include <string>
#include <string_view>

namespace sky {

// The service's published status values.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class ProgressionAnalytics {
public:
    static constexpr const char* kService = "game";
    static constexpr const char* kProgressionEvent = "progression";

    static void initialize();
    static bool isInitialized();

    // Dropped (with a log line) before initialize() and for the Undefined status.
    static void addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02 = {}, std::string_view progression03 = {});

    static void reset();
};

const char* progressionStatusName(ProgressionStatus status);  // "Start", ...; "Undefined" for any other

}  // namespace sky
