#include "engine/sdk/analytics/AnalyticsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sky {
namespace {
using json = nlohmann::json;

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json* section(const json& root, const char* name) {
    auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (!it->is_object()) throw SettingsError(std::string("\"") + name + "\" must be an object");
    return &*it;
}

double seconds(const json& s, const char* section, const char* key, double def) {
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (!it->is_number() || it->get<double>() < 0)
        throw SettingsError(std::string(section) + "." + key + " must be a number of seconds, 0 or more");
    return it->get<double>();
}

bool choice(const json& s, const char* section, const char* key, const char* yes, const char* no, bool def) {
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (it->is_string() && *it == yes) return true;
    if (it->is_string() && *it == no) return false;
    throw SettingsError(std::string(section) + "." + key + " must be \"" + yes + "\" or \"" + no + "\"");
}

std::string text(const json& m, const char* key) {
    auto it = m.find(key);
    if (it == m.end()) return {};
    if (!it->is_string()) throw SettingsError(std::string("push.messages: \"") + key + "\" must be a string");
    return it->get<std::string>();
}

ScriptedPushMessage readMessage(const json& m) {
    if (!m.is_object()) throw SettingsError("push.messages: each message must be an object");
    ScriptedPushMessage msg;
    msg.after = seconds(m, "push.messages", "after", 0);
    msg.from = text(m, "from");
    msg.messageId = text(m, "messageId");
    if (auto d = m.find("data"); d != m.end()) {
        if (!d->is_object()) throw SettingsError("push.messages: \"data\" must be an object of strings");
        for (auto it = d->begin(); it != d->end(); ++it) {
            if (!it->is_string()) throw SettingsError("push.messages: data \"" + it.key() + "\" must be a string");
            msg.data.emplace_back(it.key(), it->get<std::string>());
        }
    }
    return msg;
}
}  // namespace

bool AnalyticsSettings::parse(std::string_view text, AnalyticsSettings& out, std::string& error) {
    try {
        json root = json::parse(text);
        if (!root.is_object()) throw SettingsError("the settings must be a JSON object");
        AnalyticsSettings s;
        if (const json* app = section(root, "appAnalytics")) {
            s.dependenciesAvailable =
                choice(*app, "appAnalytics", "dependencyCheck", "available", "unavailable", s.dependenciesAvailable);
            s.dependencyCheckDelay = seconds(*app, "appAnalytics", "dependencyCheckDelay", s.dependencyCheckDelay);
        }
        if (const json* social = section(root, "social")) {
            s.socialInitSucceeds = choice(*social, "social", "initialise", "succeeds", "fails", s.socialInitSucceeds);
            s.socialInitDelay = seconds(*social, "social", "initDelay", s.socialInitDelay);
        }
        if (const json* push = section(root, "push")) {
            s.pushTokenDelay = seconds(*push, "push", "tokenDelay", s.pushTokenDelay);
            if (auto m = push->find("messages"); m != push->end()) {
                if (!m->is_array()) throw SettingsError("push.messages must be an array");
                for (const json& one : *m) s.pushMessages.push_back(readMessage(one));
            }
        }
        out = std::move(s);
        return true;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const SettingsError& e) {
        error = e.what();
    }
    return false;
}

AnalyticsSettings AnalyticsSettings::loadFile(const std::filesystem::path& file) {
    AnalyticsSettings s;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::debug("Analytics settings " + file.string() + " not found; using the defaults");
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parse(text.str(), s, error))
        Log::error("Analytics settings " + file.string() + ": " + error + "; using the defaults");
    return s;
}

std::filesystem::path AnalyticsSettings::defaultFile() { return Resources::assetsDir() / "sdk" / "analytics.json"; }

}  // namespace sky
