#pragma once
// A mission marker, named by its mission index ("0", "1", ...), under the MissionManager.
// Driving in opens that mission's popup, driving out closes it; its sign shows only
// while the car is within 500 units.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CanvasManager_;
class MissionManager;

class StartMission : public sky::Component {
    SKY_TYPE(StartMission, sky::Component)

public:
    static constexpr float kSignRange = 500.0f;
    static constexpr float kFirstCheck = 3.0f;
    static constexpr float kCheckEvery = 1.0f;

    sky::Ref<sky::GameObject> car_;
    sky::Ref<MissionManager> missionManager_;
    sky::Ref<CanvasManager_> canvasManager_;
    bool isTriggered_ = false;

    void start() override;
    void onDisable() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void RangeCheck();

    // The mission index a marker name stands for; -1 when it is not a decimal index.
    static int missionIndexOf(const std::string& name);

private:
    void fade(bool in);
};

}  // namespace stunts
