/*
 * Brings up the app-events service and passes game events on to it. awake keeps the object across
 * scene loads and starts the service with FBInitCallback, which signals the first activation;
 * onApplicationPause signals one on a resume. The logging functions need no instance and use the
 * service's own initialized state as their gate.
 */
#include "game/analytics/FBAnalytics.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/analytics/SocialAppEvents.h"

namespace stunts {

SKY_REGISTER(FBAnalytics) {}

using sky::AnalyticsParam;
using sky::SocialAppEvents;

void FBAnalytics::awake() {
    sky::dontDestroyOnLoad(gameObject());
    // Other platforms keep the frame rate they already have.
    if (sky::Platform::current() == sky::RuntimePlatform::IPhone) sky::Platform::setTargetFrameRate(60);
    SocialAppEvents::init(&FBAnalytics::FBInitCallback);
}

void FBAnalytics::onApplicationPause(bool paused) {
    // A resume can come before the service is up. It is skipped here, and FBInitCallback signals
    // the activation once the start succeeds.
    if (!paused && SocialAppEvents::isInitialized()) SocialAppEvents::activateApp();
}

void FBAnalytics::FBInitCallback() {
    // The callback receives no result, so it asks the service whether the start worked.
    if (SocialAppEvents::isInitialized()) SocialAppEvents::activateApp();
}

void FBAnalytics::LogLevelEvent(int level, const std::string& levelStatus, const std::string& modeName) {
    if (!SocialAppEvents::isInitialized()) return;
    // The optional argument stays empty; the event's data travels in the parameters alone.
    SocialAppEvents::logAppEvent("LevelEvents", std::nullopt,
                                 {AnalyticsParam::integer("level", level), AnalyticsParam::text("Status", levelStatus),
                                  AnalyticsParam::text("ModeName", modeName)});
}

void FBAnalytics::LogEvent(const std::string& eventName, const std::string& eventValue) {
    if (!SocialAppEvents::isInitialized()) return;
    SocialAppEvents::logAppEvent(eventName, std::nullopt, {AnalyticsParam::text("Value", eventValue)});
}

void FBAnalytics::LogAchieveLevelEvent(const std::string& level, const std::string& modeName) {
    if (!SocialAppEvents::isInitialized()) return;
    SocialAppEvents::logAppEvent(SocialAppEvents::kLevelAchieved, std::nullopt,
                                 {AnalyticsParam::text(SocialAppEvents::kParamLevel, level),
                                  AnalyticsParam::text(SocialAppEvents::kParamContentType, modeName)});
}

}  // namespace stunts
