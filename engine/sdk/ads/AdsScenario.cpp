// Scenario controls of the ads SDK:
//   ad next complete|close|fail     how the next full-screen ad ends (default: complete)
//   ad loads succeed|fail           whether loads fail from now on
//   ad close                        the player closes the ad on screen
//   expect ads COUNTER N            interstitial-loads, rewarded-loads, banner-loads,
//                                   interstitial-shows, rewarded-shows, rewards-earned
//   expect ads consent NETWORK true|false     NETWORK: A, B, C or D
//   expect ads showing true|false
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/ScenarioExtensions.h"
#include "engine/sdk/ads/AdNetworks.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "engine/sdk/ads/HouseAds.h"

namespace sky {
namespace {
const char* kAdUsage = "usage: ad next complete|close|fail, ad loads succeed|fail, or ad close";

ScenarioOutcome adCommand(const ScenarioArgs& args) {
    if (args.size() == 1 && args[0] == "close") {
        if (!AdsOverlay::isShowing()) return {false, "no ad is showing"};
        AdsOverlay::close();
        return {true, ""};
    }
    if (args.size() != 2) return {false, kAdUsage};
    if (args[0] == "next") {
        if (args[1] == "complete") HouseAds::scriptNextShow(ShowOutcome::Complete);
        else if (args[1] == "close") HouseAds::scriptNextShow(ShowOutcome::Close);
        else if (args[1] == "fail") HouseAds::scriptNextShow(ShowOutcome::Fail);
        else return {false, kAdUsage};
        return {true, ""};
    }
    if (args[0] == "loads") {
        if (args[1] != "succeed" && args[1] != "fail") return {false, kAdUsage};
        HouseAds::setLoadsFail(args[1] == "fail");
        return {true, ""};
    }
    return {false, kAdUsage};
}

ScenarioOutcome expectFlag(std::optional<bool> actual, const std::string& want) {
    if (want != "true" && want != "false") return {false, "expected true or false, not \"" + want + "\""};
    std::string shown = actual ? (*actual ? "true" : "false") : "never told";
    return {actual.has_value() && *actual == (want == "true"), shown};
}

ScenarioOutcome adsExpectation(const ScenarioArgs& args) {
    if (args.size() == 3 && args[0] == "consent") {
        if (args[1] != "A" && args[1] != "B" && args[1] != "C" && args[1] != "D")
            return {false, "unknown ad network \"" + args[1] + "\" (A, B, C or D)"};
        return expectFlag(AdNetworks::consent(args[1]), args[2]);
    }
    if (args.size() == 2 && args[0] == "showing") return expectFlag(AdsOverlay::isShowing(), args[1]);
    if (args.size() != 2)
        return {false, "usage: expect ads COUNTER N, expect ads consent NETWORK true|false, or expect ads showing true|false"};
    std::optional<int> got = HouseAds::counter(args[0]);
    if (!got)
        return {false, "unknown ads counter \"" + args[0] +
                           "\" (interstitial-loads, rewarded-loads, banner-loads, interstitial-shows, rewarded-shows, "
                           "rewards-earned)"};
    int want = 0;
    const std::string& n = args[1];
    auto r = std::from_chars(n.data(), n.data() + n.size(), want);
    if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return {false, "the count must be a whole number"};
    return {*got == want, std::to_string(*got)};
}

[[maybe_unused]] const bool wired = [] {
    ScenarioExtensions::addCommand("ad", adCommand);
    ScenarioExtensions::addExpectation("ads", adsExpectation);
    return true;
}();
}  // namespace
}  // namespace sky
