#pragma once
// How the house-ads backend behaves: how long initialisation and loads take, how long a
// full-screen ad counts down, whether loads fail, what a rewarded ad pays, and the test
// devices the game adds to every request. Read from assets/sdk/ads.json; tests set them
// in code.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/ads/AdTypes.h"

namespace sky {

template <class R>
class RecordBuilder;

struct AdsSettings {
    double initialiseLatency = 0.5;          // "initialiseLatency", real seconds
    double loadLatency = 1.0;                // "loadLatency", real seconds
    double countdownSeconds = 5.0;           // "countdownSeconds": how long an ad runs before it pays out
    bool loadsFail = false;                  // "loads": "succeed" | "fail"
    std::string failureMessage = "No fill";  // "failureMessage": the message of a failed load
    Reward reward{1, "Reward"};              // "reward": {"amount", "type"}
    std::vector<std::string> testDevices;    // "testDevices": the developers' phones, 32 upper-case hex digits each

    // Reads the settings text over the defaults; throws ContentError naming the key path
    // (and `file`, when the text came from one).
    static AdsSettings parse(std::string_view text, const std::string& file = {});
    // The settings file, or the defaults when it is missing or broken (with a log line).
    static AdsSettings loadFile(const std::filesystem::path& file);
    // assets/sdk/ads.json of the current assets folder.
    static std::filesystem::path defaultFile();

    static bool isTestDeviceId(std::string_view id);
    static void reflect(RecordBuilder<AdsSettings>& r);
};

}  // namespace sky
