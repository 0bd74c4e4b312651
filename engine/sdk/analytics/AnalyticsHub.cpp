/*
 * Keeps the analytics events of a run in three forms: a bounded list in memory, a running count
 * per service and a file with one JSON line per event. record() removes duplicate parameters,
 * stamps the time, writes the line, raises the count and stores the event last. The queries has()
 * and describe() read only the list, so they miss events that have been evicted, while count()
 * still includes them. All of it shares one State without locking.
 */
#include "engine/sdk/analytics/AnalyticsHub.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sky {
namespace {
using ojson = nlohmann::ordered_json;

struct State {
    std::filesystem::path dataDir;
    std::vector<AnalyticsEvent> events;
    // The transparent comparator lets count() look up a string_view without building a string.
    std::map<std::string, size_t, std::less<>> counts;
    AnalyticsSettings settings;
    bool fileChecked = false;  // the file's tail was looked at in this run
    bool warned = false;       // one warning per data folder when the file cannot be written
};

// Built on first use, so it is ready even for code that runs during static initialisation.
State& state() {
    static State s;
    return s;
}

std::string utcNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Turns the stored text back into a JSON number, so level "3" is written as 3 without quotes. Text
// that does not parse or is out of range makes stoll or stod throw, and is then written as a
// string rather than losing the event.
ojson paramValue(const AnalyticsParam& p) {
    switch (p.type) {
        case ParamType::Int:
            try {
                return std::stoll(p.value);
            } catch (...) {
                return p.value;
            }
        case ParamType::Float:
            try {
                return std::stod(p.value);
            } catch (...) {
                return p.value;
            }
        case ParamType::String: break;
    }
    return p.value;
}

std::string toLine(const AnalyticsEvent& e) {
    ojson params = ojson::object();
    for (const auto& p : e.params) params[p.name] = paramValue(p);
    // ordered_json keeps insertion order, so the keys of each line come out in the order written
    // here; valueToSum appears only when the event carries one.
    ojson o = {{"service", e.service}, {"event", e.name}, {"params", std::move(params)}};
    if (e.valueToSum) o["valueToSum"] = *e.valueToSum;
    o["time"] = e.time;
    // The time field counts from the start of the game; the wall clock is what lets lines from
    // different runs be told apart.
    o["utc"] = utcNow();
    // Text that is not valid UTF-8 is written with replacement characters, so every line
    // stays readable JSON whatever a caller passed.
    return o.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// A run that ended in the middle of a line leaves a torn last line; start on a fresh one
// so the events of this run are not glued to it.
bool endsMidLine(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file size. A missing or empty file has no
    // torn line, and seeking back one byte would fail.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = 0;
    in.get(last);
    return last != '\n';
}

void appendToFile(const AnalyticsEvent& e) {
    State& s = state();
    if (s.dataDir.empty()) return;
    std::filesystem::path f = s.dataDir / AnalyticsHub::kFileName;
    std::string line = toLine(e);
    if (!s.fileChecked) {
        // The newline goes in front of the first line only, ending the torn one; later lines
        // follow a line this run wrote.
        if (endsMidLine(f)) line.insert(line.begin(), '\n');
        s.fileChecked = true;
    }
    line.push_back('\n');
    std::ofstream out(f, std::ios::binary | std::ios::app);
    out.write(line.data(), (std::streamsize)line.size());
    // Flushing forces buffered bytes out now, so a write error shows in the stream state tested
    // next.
    out.flush();
    if (!out && !s.warned) {
        s.warned = true;
        Log::warning("Cannot write analytics events to " + f.string() + "; keeping them in memory only");
    }
}
}  // namespace

// Both flags describe the previous folder's file, so a new folder gets its own tail check and its
// own warning.
void AnalyticsHub::setDataDir(const std::filesystem::path& dir) {
    State& s = state();
    s.dataDir = dir;
    s.fileChecked = false;
    s.warned = false;
}

const std::filesystem::path& AnalyticsHub::dataDir() { return state().dataDir; }

std::filesystem::path AnalyticsHub::file() {
    const auto& d = state().dataDir;
    return d.empty() ? std::filesystem::path() : d / kFileName;
}

void AnalyticsHub::record(std::string service, std::string name, std::vector<AnalyticsParam> params,
                          std::optional<double> valueToSum) {
    State& s = state();
    AnalyticsEvent e;
    e.service = std::move(service);
    e.name = std::move(name);
    for (auto& p : params) {
        auto same = std::find_if(e.params.begin(), e.params.end(), [&](const AnalyticsParam& q) { return q.name == p.name; });
        // The last value wins but the first position stays: a=1, b=2, a=3 is recorded as a=3, b=2.
        if (same != e.params.end()) *same = std::move(p);
        else e.params.push_back(std::move(p));
    }
    e.valueToSum = valueToSum;
    e.time = Time::unscaledTime();
    // Writing and counting both read e, so they must come before the move into the list.
    appendToFile(e);
    ++s.counts[e.service];
    // At 10000 events the oldest 1000 go in one step, leaving 9000, so the cost of shifting the
    // vector is paid once per 1000 events instead of on each one. The counts are left alone.
    if (s.events.size() >= kMemoryCapacity) s.events.erase(s.events.begin(), s.events.begin() + kMemoryCapacity / 10);
    s.events.push_back(std::move(e));
}

const std::vector<AnalyticsEvent>& AnalyticsHub::events() { return state().events; }

// One event must satisfy every pair by itself; matches spread over several events do not count.
// Without pairs, the service and name are enough.
bool AnalyticsHub::has(std::string_view service, std::string_view event,
                       const std::vector<std::pair<std::string, std::string>>& params) {
    for (const auto& e : state().events) {
        if (e.service != service || e.name != event) continue;
        bool all = true;
        for (const auto& [name, value] : params) {
            const AnalyticsParam* p = e.param(name);
            if (!p || p->value != value) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

size_t AnalyticsHub::count(std::string_view service) {
    const auto& c = state().counts;
    auto it = c.find(service);
    return it == c.end() ? 0 : it->second;
}

std::string AnalyticsHub::describe(std::string_view service) {
    std::string out;
    for (const auto& e : state().events) {
        if (e.service != service) continue;
        if (!out.empty()) out += '\n';
        out += e.name;
        for (const auto& p : e.params) out += " " + p.name + "=" + p.value;
    }
    return out.empty() ? "(no events)" : out;
}

// Clears memory only: lines already in the file stay, and so do the data folder and the settings.
void AnalyticsHub::clearEvents() {
    state().events.clear();
    state().counts.clear();
}

const AnalyticsSettings& AnalyticsHub::settings() { return state().settings; }

void AnalyticsHub::setSettings(AnalyticsSettings settings) { state().settings = std::move(settings); }

void AnalyticsHub::loadSettings() { state().settings = AnalyticsSettings::loadFile(AnalyticsSettings::defaultFile()); }

}  // namespace sky
