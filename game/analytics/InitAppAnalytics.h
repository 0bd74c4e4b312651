#pragma once
// Starts the app-analytics service on the boot scene's first frame and, once the service
// reports its dependencies available, registers for push messages. The logging function
// is static so any screen can call it without checks: before the service is ready its
// events are dropped.
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/push/PushMessaging.h"

namespace stunts {

class InitAppAnalytics : public sky::Component {
    SKY_TYPE(InitAppAnalytics, sky::Component)

public:
    static inline bool isInitialized = false;  // the dependency check reported the service available

    void start() override;

    static void InitPushNotification();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const sky::PushMessage& message);

    // One event named levelStatus with one string parameter: modeName = levelNum.
    static void LogAppAnalyticsEvent(const std::string& levelStatus, const std::string& modeName,
                                     const std::string& levelNum);

private:
    static inline sky::PushMessaging::SubscriptionId tokenSubscription_ = 0;
    static inline sky::PushMessaging::SubscriptionId messageSubscription_ = 0;
};

}  // namespace stunts
