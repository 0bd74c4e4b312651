#include "game/analytics/InitAppAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/sdk/analytics/AppAnalytics.h"

namespace stunts {

SKY_REGISTER(InitAppAnalytics) {}

namespace {
// A sender comes from outside the game: keep it to one printable line of the log.
std::string forLog(const std::string& text) {
    constexpr size_t kMax = 200;
    std::string out;
    for (char c : text.substr(0, kMax)) out.push_back((unsigned char)c < 0x20 || c == 0x7f ? '?' : c);
    if (text.size() > kMax) out += "...";
    return out;
}
}  // namespace

// The continuation touches no member: the boot scene may be gone by the time the check
// completes, and the service must still come up.
void InitAppAnalytics::start() {
    isInitialized = false;
    sky::AppAnalytics::checkAndFixDependenciesAsync([](sky::DependencyStatus status) {
        if (status == sky::DependencyStatus::Available) {
            isInitialized = true;
            InitPushNotification();
        } else {
            sky::Log::error(std::string("Could not resolve all app analytics dependencies: ") +
                            sky::dependencyStatusName(status));
        }
    });
}

void InitAppAnalytics::InitPushNotification() {
    // Subscribed once per run, however often the service comes up.
    sky::PushMessaging::unsubscribe(tokenSubscription_);
    sky::PushMessaging::unsubscribe(messageSubscription_);
    tokenSubscription_ = sky::PushMessaging::subscribeTokenReceived(&InitAppAnalytics::OnTokenReceived);
    messageSubscription_ = sky::PushMessaging::subscribeMessageReceived(&InitAppAnalytics::OnMessageReceived);
}

// The token is a credential for sending to this device: note that it came, never what it is.
void InitAppAnalytics::OnTokenReceived(const std::string&) { sky::Log::debug("Received Registration Token: "); }

void InitAppAnalytics::OnMessageReceived(const sky::PushMessage& message) {
    sky::Log::debug("Received a new message from: " + forLog(message.from));
}

void InitAppAnalytics::LogAppAnalyticsEvent(const std::string& levelStatus, const std::string& modeName,
                                            const std::string& levelNum) {
    if (!isInitialized) return;
    sky::AppAnalytics::logEvent(levelStatus, modeName, levelNum);
}

}  // namespace stunts
