#pragma once
// Starts the game-analytics service on the boot scene's first frame. Progression events
// carry the app's version, the mode and the level; they are dropped until the service's
// start was requested.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class AnalyticsManager : public sky::Component {
    SKY_TYPE(AnalyticsManager, sky::Component)

public:
    void start() override;

    // gAProgressionStatus: the service's status value (Start 1, Complete 2).
    static void LogProgressionEvents(int gAProgressionStatus, const std::string& modeName, const std::string& levelNum);
};

}  // namespace stunts
