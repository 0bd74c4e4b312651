#pragma once
// The level-failed popup: reports the level as started again (there is no failure event)
// and offers restart and home.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class LevelFailed : public sky::Component {
    SKY_TYPE(LevelFailed, sky::Component)

public:
    std::string modeName;
    int modeValue = 0;
    int modeLimit = 0;

    void onEnable() override;

    void RestartLevel();
    void GoToHome();
};

}  // namespace stunts
