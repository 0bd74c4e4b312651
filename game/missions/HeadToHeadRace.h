#pragma once
// The start of a head-to-head race, a sequence of four steps. 10: the opponents are put
// on the grid (each at full throttle, held by its own constraints) and the player's car
// on its slot, held along Z only. 20, a second later: the start camera flies over the
// grid while the chase camera is off. 30, on the fly-over's last event: the chase camera
// is back and the countdown runs. 40, after its last child: everyone is let go, the
// opponents handed to their follow drivers. Each source adds 10 to `missionState` and
// calls Manager(). The race object's first child is the route the opponents follow.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class OrbitCamera;
class Template;
class Transform;
}  // namespace sky

namespace stunts {

class HeadToHeadRace : public sky::Component {
    SKY_TYPE(HeadToHeadRace, sky::Component)

public:
    static constexpr float kGridHold = 1.0f;  // seconds on the grid before the fly-over

    int missionState = 0;
    sky::Ref<sky::GameObject> playercar_;
    sky::Ref<sky::Transform> playerSpawn;
    std::vector<std::shared_ptr<sky::Template>> aiCars;
    std::vector<sky::Ref<sky::GameObject>> carsInstance;
    std::vector<sky::Ref<sky::GameObject>> aicarsPos;
    sky::Ref<sky::GameObject> animCamPos;
    int opponentsAmount = 0;
    std::shared_ptr<sky::Template> startRaceCamera;
    sky::Ref<sky::GameObject> startRaceCameraCopy;  // the created start camera
    sky::Ref<sky::OrbitCamera> mainCamera_;
    std::shared_ptr<sky::Template> startRaceCount;
    sky::Ref<sky::GameObject> startRaceCountCopy;  // the created countdown

    void start() override;
    void onDestroy() override;

    void Manager();
    // The 1 s timer's end: the grid is done, on to the fly-over.
    void GridHeld();

    bool running() const { return missionState >= 40; }
    // The opponents actually on the grid (opponentsAmount, within what the lists hold).
    int opponents() const;

private:
    void placeGrid();
    void flyOver();
    void countDown();
    void release();
    sky::GameObject* firstChild() const;
};

}  // namespace stunts
