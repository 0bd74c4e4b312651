#pragma once
// The task runner of one free-roam mission course. The course template carries it with
// its flags and numbers; the mission manager makes a copy, tunes it to the difficulty
// tier and arms it (levelState 1). It lays out the rings, counts what the car collects
// or destroys, runs the countdown and the speed-trap sum, and reports "GameOver" at once
// or "LevelComplete" 5 s after a win to the HUD on the object tagged "Canves".
//
// Ring 0 is the start gate the car is put into, so it counts at once and silently:
// every count the player sees is (collected - 1) of (rings - 1).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class GameObject;
class Material;
class Template;
class Text;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class CanvasManager_;
class DirectionalArrowScript;
class VehicleMenu;

class LevelManager : public sky::Component {
    SKY_TYPE(LevelManager, sky::Component)

public:
    static constexpr float kMph = 2.23694f;        // as the read-outs have always used it
    static constexpr float kResultDelay = 5.0f;    // seconds of game time from a win to the payout

    int levelState = 0;
    std::shared_ptr<sky::Template> ring;
    std::vector<glm::vec3> ringPosition;
    std::vector<sky::Ref<sky::GameObject>> ringsobject;
    int collectedRings = 0;
    std::shared_ptr<sky::Material> lastObjMaterial;
    sky::Ref<sky::GameObject> winPopUp;
    sky::Ref<sky::GameObject> losepopup;
    sky::Ref<sky::GameObject> timerobj;
    sky::Ref<sky::Text> Timertext;
    sky::Ref<DirectionalArrowScript> Directional_Arrow;
    bool destructionMode_ = false;
    int destructionAmout = 0;
    sky::Ref<sky::GameObject> destructionObj;
    sky::Ref<sky::Text> destroyedObj;
    bool speedTrapMode_ = false;
    float SpeedTrap_Score = 0;
    std::vector<float> speedTrapArray;
    float speedtrap_Target = 0;
    sky::Ref<sky::GameObject> speedTrap_Obj;
    sky::Ref<sky::Text> speedtrap_score;
    bool timeMode = false;
    float leveltime = 0;
    bool ToCtrlUpdate = false;
    bool gameover = false;
    bool mirrorpoints = false;
    sky::Ref<VehicleMenu> vehicleMenu;
    sky::Ref<sky::VehicleRoot> vehicleParent_;
    sky::Ref<CanvasManager_> canvasManager_;
    sky::Ref<sky::GameObject> scorePopup;
    sky::Ref<sky::Text> scorePopUp_Score;
    sky::Ref<sky::GameObject> Car_;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void IsTaskComplete();
    void NextRing();
    void IsMirrorPoints();
    // The task lost from outside the ring count (a rival over the finish line first); a
    // win already under way or a loss already reported stays as it is.
    void TaskFailed();

    int ringCount() const { return (int)ringPosition.size(); }
    bool allCounted() const { return collectedRings == ringCount(); }
    // Whether the 5 s result delay of a win is running.
    bool winPending() const { return winPending_; }

private:
    void layOutRings();
    void trapStep();
    void destructionStep();
    void win();
    void lose();
    void hideTimer();
    sky::Routine reportWinLater();
    sky::Routine findCarBodyLater();
    void sendToHud(const char* method, const sky::Arg& arg = {});

    bool laidOut_ = false;
    bool winPending_ = false;
};

}  // namespace stunts
