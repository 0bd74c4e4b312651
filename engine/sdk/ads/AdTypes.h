#pragma once
// Small value types of the ads SDK.
#include <string>

namespace sky {

template <class R>
class RecordBuilder;

enum class AdFormat { Interstitial, Rewarded, Banner };

const char* adFormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

// What a rewarded ad pays out when it was watched to the end.
struct Reward {
    double amount = 0;
    std::string type;
    static void reflect(RecordBuilder<Reward>& r);  // in AdsSettings.cpp
};

// The standard banner is 320 x 50 density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// How the next full-screen ad resolves. Interactive: the player decides (the window);
// the others are what tests and scenarios script.
enum class ShowOutcome { Interactive, Complete, Close, Fail };

}  // namespace sky
