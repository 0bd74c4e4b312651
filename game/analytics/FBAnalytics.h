#pragma once
// Starts the social network's app-events service when the boot scene is created, keeps
// its object for the whole run, and signals an app activation at start-up and on every
// return from the background. The logging functions are static and drop their events
// until the service is up.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class FBAnalytics : public sky::Component {
    SKY_TYPE(FBAnalytics, sky::Component)

public:
    void awake() override;
    void onApplicationPause(bool paused) override;

    static void FBInitCallback();

    // "LevelEvents": "level" (integer), "Status", "ModeName".
    static void LogLevelEvent(int level, const std::string& levelStatus, const std::string& modeName);
    // eventName with the single parameter "Value".
    static void LogEvent(const std::string& eventName, const std::string& eventValue);
    // The service's level-achieved event: "fb_level", "fb_content_type".
    static void LogAchieveLevelEvent(const std::string& level, const std::string& modeName);
};

}  // namespace stunts
