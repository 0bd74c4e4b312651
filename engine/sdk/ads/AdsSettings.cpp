#include "engine/sdk/ads/AdsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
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

double seconds(const json& root, const char* key, double def, bool allowZero) {
    auto it = root.find(key);
    if (it == root.end()) return def;
    if (!it->is_number() || it->get<double>() < 0 || (!allowZero && it->get<double>() == 0))
        throw SettingsError(std::string("\"") + key + "\" must be a number of seconds, " +
                            (allowZero ? "0 or more" : "more than 0"));
    return it->get<double>();
}

std::string text(const json& root, const char* key, const std::string& def) {
    auto it = root.find(key);
    if (it == root.end()) return def;
    if (!it->is_string()) throw SettingsError(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

Reward readReward(const json& root, const Reward& def) {
    auto it = root.find("reward");
    if (it == root.end()) return def;
    if (!it->is_object()) throw SettingsError("\"reward\" must be an object with \"amount\" and \"type\"");
    static const std::set<std::string> keys = {"amount", "type"};
    for (auto k = it->begin(); k != it->end(); ++k)
        if (!keys.count(k.key())) throw SettingsError("reward: unknown key \"" + k.key() + "\"");
    Reward r = def;
    if (auto a = it->find("amount"); a != it->end()) {
        if (!a->is_number() || a->get<double>() < 0) throw SettingsError("reward.amount must be a number, 0 or more");
        r.amount = a->get<double>();
    }
    if (auto t = it->find("type"); t != it->end()) {
        if (!t->is_string()) throw SettingsError("reward.type must be a string");
        r.type = t->get<std::string>();
    }
    return r;
}

std::vector<std::string> readTestDevices(const json& root) {
    auto it = root.find("testDevices");
    if (it == root.end()) return {};
    if (!it->is_array()) throw SettingsError("\"testDevices\" must be an array of device ids");
    std::vector<std::string> out;
    for (const json& d : *it) {
        if (!d.is_string() || !AdsSettings::isTestDeviceId(d.get<std::string>()))
            throw SettingsError("testDevices: each id must be 32 upper-case hexadecimal digits, not " + d.dump());
        out.push_back(d.get<std::string>());
    }
    return out;
}
}  // namespace

bool AdsSettings::isTestDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool AdsSettings::parse(std::string_view textIn, AdsSettings& out, std::string& error) {
    try {
        json root = json::parse(textIn);
        if (!root.is_object()) throw SettingsError("the settings must be a JSON object");
        static const std::set<std::string> keys = {"initialiseLatency", "loadLatency", "countdownSeconds", "loads",
                                                   "failureMessage",    "reward",      "testDevices"};
        for (auto it = root.begin(); it != root.end(); ++it)
            if (!keys.count(it.key())) throw SettingsError("unknown key \"" + it.key() + "\"");
        AdsSettings s;
        s.initialiseLatency = seconds(root, "initialiseLatency", s.initialiseLatency, true);
        s.loadLatency = seconds(root, "loadLatency", s.loadLatency, true);
        s.countdownSeconds = seconds(root, "countdownSeconds", s.countdownSeconds, false);
        std::string loads = text(root, "loads", "succeed");
        if (loads != "succeed" && loads != "fail") throw SettingsError("\"loads\" must be \"succeed\" or \"fail\"");
        s.loadsFail = loads == "fail";
        s.failureMessage = text(root, "failureMessage", s.failureMessage);
        s.reward = readReward(root, s.reward);
        s.testDevices = readTestDevices(root);
        out = std::move(s);
        return true;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const SettingsError& e) {
        error = e.what();
    }
    return false;
}

AdsSettings AdsSettings::loadFile(const std::filesystem::path& file) {
    AdsSettings s;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::debug("Ads settings " + file.string() + " not found; using the defaults");
        return s;
    }
    std::stringstream content;
    content << in.rdbuf();
    std::string error;
    if (!parse(content.str(), s, error))
        Log::error("Ads settings " + file.string() + ": " + error + "; using the defaults");
    return s;
}

std::filesystem::path AdsSettings::defaultFile() { return Resources::assetsDir() / "sdk" / "ads.json"; }

}  // namespace sky
