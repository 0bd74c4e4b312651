#pragma once
// The running platform as the game sees it: which device family it is on, the frame rate
// it asked for, and the app's version. The desktop build reports Desktop; tests set the
// platform to walk the game's device branches.
#include <string>
#include <vector>

namespace sky {

enum class RuntimePlatform { Android, IPhone, Desktop };

class Platform {
public:
    static RuntimePlatform current() { return current_; }
    static void setCurrent(RuntimePlatform p) { current_ = p; }

    // -1 means the platform's default pacing. Stored for the windowed loop to honour.
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The version of this build (the project version the build was configured with).
    static std::string appVersion();

    // Opens an external page in the system browser. Only http and https addresses are
    // opened; anything else is logged and ignored (false). Headless runs open nothing but
    // record what would have been opened.
    static bool openUrl(const std::string& url);
    static const std::vector<std::string>& openedUrls();  // accepted addresses, oldest first
    static void setOpensUrls(bool reallyOpen);            // the windowed loop: true

    static void reset();  // Desktop, default frame rate, nothing opened (tests)

private:
    static inline RuntimePlatform current_ = RuntimePlatform::Desktop;
    static inline int targetFrameRate_ = -1;
    static inline bool opensUrls_ = false;
    static inline std::vector<std::string> openedUrls_;
};

}  // namespace sky
