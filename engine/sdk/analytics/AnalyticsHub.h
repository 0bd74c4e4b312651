#pragma once
// Where the analytics stand-ins deliver their events: an in-memory list that tests and
// scenarios query, and "analytics.jsonl" in the data folder, one JSON object a line:
//   {"service":"social","event":"LevelEvents","params":{"level":3,"Status":"LevelStart"},
//    "time":12.5,"utc":"2024-05-01T10:00:00Z"}
// Main thread only, like the services that feed it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/analytics/AnalyticsEvent.h"
#include "engine/sdk/analytics/AnalyticsSettings.h"

namespace sky {

class AnalyticsHub {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMemoryCapacity = 10000;  // oldest events leave memory first; the file keeps all

    // The data folder; empty keeps events in memory only. The app sets it at start-up.
    static void setDataDir(const std::filesystem::path& dir);
    static const std::filesystem::path& dataDir();
    static std::filesystem::path file();  // empty when there is no data folder

    // Called by the services. A parameter name given twice keeps its last value.
    static void record(std::string service, std::string name, std::vector<AnalyticsParam> params,
                       std::optional<double> valueToSum = std::nullopt);

    // Oldest first.
    static const std::vector<AnalyticsEvent>& events();
    // Whether the service logged an event of that name whose parameters include every
    // given (name, value) pair, values compared as text.
    static bool has(std::string_view service, std::string_view event,
                    const std::vector<std::pair<std::string, std::string>>& params = {});
    // Events the service logged in this run.
    static size_t count(std::string_view service);
    // The service's events, one a line ("LevelEvents level=3 Status=LevelStart"), for
    // messages of failed checks.
    static std::string describe(std::string_view service);
    static void clearEvents();

    // The services' behaviour; loadSettings reads assets/sdk/analytics.json.
    static const AnalyticsSettings& settings();
    static void setSettings(AnalyticsSettings settings);
    static void loadSettings();
};

}  // namespace sky
