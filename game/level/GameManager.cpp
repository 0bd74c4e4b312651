#include "game/level/GameManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/sdk/ads/AdsOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NoVideoNotice.h"
#include "game/ads/RewardType.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/FBAnalytics.h"
#include "game/analytics/InitAppAnalytics.h"
#include "game/level/CanvasManager_.h"
#include "game/frontend/SceneMap.h"
#include "game/level/CheckpointManager.h"
#include "game/props/GravityToggle.h"
#include "game/props/SafeReset.h"
#include "game/state/ModeLookup.h"
#include "game/state/Prefs.h"
#include "game/vehicle/VehicleMenu.h"

namespace stunts {

SKY_REGISTER(GameManager) {
    t.field("skyBoxs", &GameManager::skyBoxs);
    t.field("levelComplete_PopUp", &GameManager::levelComplete_PopUp);
    t.field("levelFailed_PopUp", &GameManager::levelFailed_PopUp);
    t.field("levelResume_Popup", &GameManager::levelResume_Popup);
    t.field("welcomeLevel", &GameManager::welcomeLevel);
    t.field("welcomeLevelEnd", &GameManager::welcomeLevelEnd);
    t.field("spawnPoint", &GameManager::spawnPoint);
    t.field("vehicleMenu_", &GameManager::vehicleMenu_);
    t.field("checkPoint", &GameManager::checkPoint);
    t.field("checkpointManager_", &GameManager::checkpointManager_);
    t.field("car_", &GameManager::car_);
    t.field("audio_", &GameManager::audio_);
    t.field("coinSound", &GameManager::coinSound);
    t.field("isWelcomeLevel", &GameManager::isWelcomeLevel);
    t.field("modeName", &GameManager::modeName);
    t.field("modeValue", &GameManager::modeValue);
    t.field("modeLimit", &GameManager::modeLimit);
    t.method("LevelComplete", &GameManager::LevelComplete);
    t.method("LevelFailed", &GameManager::LevelFailed);
    t.method("WelcomeLevelStart", &GameManager::WelcomeLevelStart);
    t.method("WelomeLevelCompleted", &GameManager::WelomeLevelCompleted);
    t.method("ResumeLevel", &GameManager::ResumeLevel);
    t.method("WatchVideoToRevive", &GameManager::WatchVideoToRevive);
    t.method("Revive_Reward", &GameManager::Revive_Reward);
    t.method("Revive_DoNotReward", &GameManager::Revive_DoNotReward);
    t.method("SceneObjectFalse", &GameManager::SceneObjectFalse);
    t.method("PlayCoinSound", &GameManager::PlayCoinSound);
}

namespace {
void show(const sky::Ref<sky::GameObject>& o, bool on) {
    if (sky::GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

// Runs before any component of the scene has had its first frame: the spawner reads the
// spawn point and the HUD reads the welcome state on theirs.
void GameManager::awake() {
    sky::Time::setTimeScale(1);
    modeName = Prefs::getString("ModeSelected", "");
    ModeLookup::apply(modeName, modeValue, modeLimit);
    int level = ModeLookup::levelNumberInMode(Prefs::getInt("LevelSelected", 1), modeValue);
    if (Prefs::getInt("IsFirstTime", 0) != 0) {
        logLevelStart(level);
    } else {
        // The first run: the level waits, frozen, behind the welcome panel.
        isWelcomeLevel = true;
        show(welcomeLevel, true);
        sky::Time::setTimeScale(0);
        if (sky::SceneManager::activeScene().buildIndex() == SceneMap::kFirstRunBuildIndex) endFirstRunOnLeaving();
    }
    sky::Physics::setGravity({0.0f, sky::Physics::kDefaultGravityY, 0.0f});
    checkPointCount = 0;
    pickSky();
    placeSpawnPoint();
    show(levelComplete_PopUp, false);
}

// Leaving the first-run level by any way (home after a failure, the finish, the menu)
// ends the first run; only a restart of the level itself keeps it. Otherwise a player who
// gave up once would see the welcome panel in every level for good.
void GameManager::endFirstRunOnLeaving() {
    auto id = std::make_shared<int>(0);
    *id = sky::SceneManager::addSceneLoadedListener([id](sky::Scene& scene) {
        if (scene.buildIndex() == SceneMap::kFirstRunBuildIndex) return;
        if (Prefs::getInt("IsFirstTime", 0) == 0) {
            Prefs::setInt("IsFirstTime", 1);
            sky::Log::debug("First run ended by leaving its level");
        }
        sky::SceneManager::removeSceneLoadedListener(*id);
    });
}

void GameManager::logLevelStart(int level) {
    std::string n = std::to_string(level);
    AnalyticsManager::LogProgressionEvents(1, modeName, n);
    InitAppAnalytics::LogAppAnalyticsEvent("LevelStart", modeName, n);
    FBAnalytics::LogLevelEvent(level, "LevelStart", modeName);
}

// A level scene may name its own skies in its settings ("skies": [material names]); they
// replace the HUD's list, so one HUD serves levels of every look.
void GameManager::pickSky() {
    const auto& settings = sky::SceneManager::activeScene().settings();
    if (auto it = settings.find("skies"); it != settings.end() && it->is_array()) {
        std::vector<std::shared_ptr<sky::Material>> own;
        for (const auto& name : *it) {
            if (!name.is_string()) continue;
            if (auto m = sky::Resources::load<sky::Material>(name.get<std::string>())) own.push_back(m);
        }
        if (!own.empty()) skyBoxs = std::move(own);
    }
    if (skyBoxs.empty()) {
        sky::Log::warning("GameManager: the level lists no sky; the scene's own sky stays");
        return;
    }
    int i = sky::Random::range(0, (int)skyBoxs.size());
    sky::RenderSettings::setSkybox(skyBoxs[i]);
}

void GameManager::placeSpawnPoint() {
    vehicleMenu_ = getComponent<VehicleMenu>();
    sky::GameObject* spawn = sky::GameObject::find("spawn point Main");
    if (!spawn) {
        sky::Log::error("GameManager: the level has no \"spawn point Main\"; the car cannot be placed");
        return;
    }
    spawnPoint = &spawn->transform();
    if (VehicleMenu* menu = vehicleMenu_.get()) menu->spawnPos = spawnPoint;
    else sky::Log::error("GameManager: no VehicleMenu on " + gameObject().path() + "; no car will be spawned");
}

void GameManager::start() {
    audio_ = getComponent<sky::AudioSource>();
    checkpointManager_ = sky::GameObject::findObjectOfType<CheckpointManager>();
    startCoroutine(findCarLater());
}

sky::Routine GameManager::findCarLater() {
    co_await sky::WaitForSeconds(kCarLookupDelay);
    car_ = sky::GameObject::findWithTag("Car");
    if (!car_) sky::Log::warning("GameManager: no object tagged \"Car\" was found");
}

void GameManager::LevelComplete() { show(levelComplete_PopUp, true); }

void GameManager::LevelFailed() { show(levelFailed_PopUp, true); }

void GameManager::WelcomeLevelStart() {
    sky::Time::setTimeScale(1);
    show(welcomeLevel, false);
}

void GameManager::WelomeLevelCompleted() {
    Prefs::setInt("IsFirstTime", 1);
    show(welcomeLevelEnd, true);
}

void GameManager::ResumeLevel() {
    if (checkPointCount == 0) {
        LevelFailed();
        return;
    }
    show(levelResume_Popup, true);
}

void GameManager::WatchVideoToRevive() {
    // With no video to show the offer stays up, so the player can still decline.
    AdsManager* ads = AdsManager::instance.get();
    if (!ads || !ads->HasRewardedVideo()) {
        sky::Log::debug("Revive: no rewarded video is ready; the offer stays open");
        if (sky::GameObject* offer = levelResume_Popup.get()) NoVideoNotice::show(*offer);
        return;
    }
    CanvasManager_* hud = CanvasManager_::instance.get();
    if (!hud) {
        sky::Log::warning("Revive: no CanvasManager_ to ask for the video");
        return;
    }
    // The car stays hidden while the video plays (it would fall back into the zone that
    // took it); the reward brings it back.
    show(levelResume_Popup, false);
    awaitingRevive_ = true;
    hud->ShowVideoAdsRewarded(RewardType::Revive);
    startCoroutine(watchReviveVideo());
}

// A video closed before its end pays nothing and refuses nothing; the offer comes back.
sky::Routine GameManager::watchReviveVideo() {
    sky::WaitUntil videoOver{[this] { return !awaitingRevive_ || !sky::AdsOverlay::isShowing(); }};
    co_await videoOver;
    // The ads layer delivers the close a frame or two after the overlay goes.
    for (int i = 0; i < 3 && awaitingRevive_; ++i) co_await sky::WaitForNextFrame();
    if (!awaitingRevive_) co_return;
    awaitingRevive_ = false;
    sky::Log::debug("Revive: the video ended without a reward; the offer is shown again");
    show(levelResume_Popup, true);
}

void GameManager::Revive_Reward() {
    awaitingRevive_ = false;
    sky::GameObject* car = car_.get();
    if (!car) {
        sky::Log::warning("Revive: there is no car to put back");
        return;
    }
    CheckpointManager* list = checkpointManager_.get();
    if (!list || list->Checkpoints.empty()) {
        sky::Log::error("Revive: the level lists no checkpoints");
        return;
    }
    int index = checkPointCount - 1;
    int last = (int)list->Checkpoints.size() - 1;
    if (index > last || index < 0) {
        sky::Log::error("Revive: checkpoint " + std::to_string(index) + " is not in the list of " +
                        std::to_string(last + 1) + "; using the nearest entry");
        index = std::clamp(index, 0, last);
    }
    sky::Transform* c = list->Checkpoints[index].get();
    if (!c) {
        sky::Log::error("Revive: checkpoint entry " + std::to_string(index) + " is empty");
        return;
    }
    // A gate on the underside of the road (turned over) puts the car back hanging under it,
    // held there by reversed gravity; any other gate, on top with gravity down.
    const bool underside = c->up().y < 0;
    holdCarOnUnderside(underside);
    rearmGravityZones();
    car->setActive(true);
    auto* body = car->getComponent<sky::Rigidbody>();
    if (body) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    glm::vec3 at = c->position() + glm::vec3(0.0f, underside ? -kReviveHeight : kReviveHeight, 0.0f);
    // Never back into a hazard or onto a moving part that stands by the gate (on top of the
    // road; the underside carries no hazards).
    if (!underside) at = SafeReset::clearBehind(at, c->rotation(), body);
    car->transform().setPosition(at);
    car->transform().setRotation(c->rotation());
}

void GameManager::Revive_DoNotReward() {
    awaitingRevive_ = false;
    show(levelResume_Popup, false);
    show(levelFailed_PopUp, true);
    show(car_, false);
    if (CanvasManager_* hud = CanvasManager_::instance.get()) hud->ShowInterstitial();
}

void GameManager::SceneObjectFalse(sky::GameObject*) { Revive_DoNotReward(); }

void GameManager::PlayCoinSound() {
    sky::AudioSource* a = audio_.get();
    if (a && coinSound) a->playOneShot(coinSound);
}

}  // namespace stunts
