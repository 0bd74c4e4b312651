#pragma once
// The SDK's entry point: initialisation with a completion callback (raised on the main
// thread once the backend's initialisation latency has passed) and the iOS switch that
// pauses the app while a full-screen ad shows (recorded; the desktop build has no
// background pause).
#include <functional>

namespace sky {

class MobileAds {
public:
    static void initialize(std::function<void()> onComplete);
    static bool isInitialized();
    static void setIosAppPauseOnBackground(bool pause);
    static bool iosAppPauseOnBackground();
};

}  // namespace sky
