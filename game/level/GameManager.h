#pragma once
// The controller of a career level: prepares the level when the scene is created (time,
// mode numbers, analytics, gravity, sky, spawn point, checkpoint count), runs the
// first-run (welcome) variant, shows the result popups and runs the revive offer when the
// car falls into a fail zone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioClip;
class AudioSource;
class GameObject;
class Material;
class Template;
class Transform;
}  // namespace sky

namespace stunts {

class CheckpointManager;
class VehicleMenu;

class GameManager : public sky::Component {
    SKY_TYPE(GameManager, sky::Component)

public:
    static constexpr float kCarLookupDelay = 0.5f;  // the spawner has made the car by then
    static constexpr float kReviveHeight = 2.5f;    // above the checkpoint the car is put back on

    std::vector<std::shared_ptr<sky::Material>> skyBoxs;
    sky::Ref<sky::GameObject> levelComplete_PopUp;
    sky::Ref<sky::GameObject> levelFailed_PopUp;
    sky::Ref<sky::GameObject> levelResume_Popup;
    sky::Ref<sky::GameObject> welcomeLevel;
    sky::Ref<sky::GameObject> welcomeLevelEnd;
    sky::Ref<sky::Transform> spawnPoint;
    sky::Ref<VehicleMenu> vehicleMenu_;
    std::shared_ptr<sky::Template> checkPoint;
    sky::Ref<CheckpointManager> checkpointManager_;
    sky::Ref<sky::GameObject> car_;
    static inline int checkPointCount = 0;  // checkpoints passed in this level; one per process
    sky::Ref<sky::AudioSource> audio_;
    std::shared_ptr<sky::AudioClip> coinSound;
    bool isWelcomeLevel = false;
    std::string modeName;
    int modeValue = 0;
    int modeLimit = 0;

    void awake() override;
    void start() override;

    void LevelComplete();
    void LevelFailed();
    void WelcomeLevelStart();
    void WelomeLevelCompleted();
    void ResumeLevel();
    void WatchVideoToRevive();
    void Revive_Reward();
    void Revive_DoNotReward();
    void SceneObjectFalse(sky::GameObject* target);
    void PlayCoinSound();

    // Whether a revive video was asked for and neither its reward nor its refusal came.
    bool awaitingReviveVideo() const { return awaitingRevive_; }

private:
    void endFirstRunOnLeaving();
    sky::Routine findCarLater();
    sky::Routine watchReviveVideo();
    void logLevelStart(int levelNumber);
    void pickSky();
    void placeSpawnPoint();

    bool awaitingRevive_ = false;
};

}  // namespace stunts
