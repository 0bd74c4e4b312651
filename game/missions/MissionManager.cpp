/*
 * Carries a free-roam mission from its popup to a running course. MissionPopupInit sets
 * `missionindex`, which the later button handlers read; MissionStartButton creates the course,
 * tunes it to the stored tier and fills the objective panel. Accepting puts the car on the start
 * and sets the course going, while rejecting destroys it. `levelmanager_` is the link between
 * these steps: it is set when a course is created, emptied by LevelClear_, and tells whether there
 * is a course to act on. Scene references are tested before use, so an unset panel or text is
 * skipped.
 */
#include "game/missions/MissionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/FadeEffect.h"
#include "game/frontend/MenuSpriteField.h"
#include "game/level/CanvasManager_.h"
#include "game/level/LevelManager.h"
#include "game/level/NumberFormat.h"
#include "game/vehicle/VehicleDebug.h"

namespace stunts {

// The quoted names are the ones the manager's fields and methods are known by outside the C++
// code. A member can be renamed freely as long as its string stays.
SKY_REGISTER(MissionManager) {
    t.field("lockImage_", &MissionManager::lockImage_);
    t.field("startbtn", &MissionManager::startbtn);
    t.field("missionindex", &MissionManager::missionindex);
    t.field("canvasManager", &MissionManager::canvasManager);
    t.field("car_", &MissionManager::car_);
    t.field("levelmanager_", &MissionManager::levelmanager_);
    t.field("missionPanel", &MissionManager::missionPanel);
    t.field("missionTitle", &MissionManager::missionTitle);
    t.field("missionDifficulity", &MissionManager::missionDifficulity);
    t.field("missionDescription", &MissionManager::missionDescription);
    t.field("missionThumbnail", &MissionManager::missionThumbnail);
    t.field("missionTypes", &MissionManager::missionTypes);
    t.field("difficulity", &MissionManager::difficulity);
    t.field("missionObjectivePanel", &MissionManager::missionObjectivePanel);
    t.field("objectivetarget", &MissionManager::objectivetarget);
    t.field("timeBG", &MissionManager::timeBG);
    t.field("time", &MissionManager::time);
    t.field("target", &MissionManager::target);
    t.field("missionStatement", &MissionManager::missionStatement);
    t.field("objectivereward", &MissionManager::objectivereward);
    t.field("objectivePanel_TargetThumbs", &MissionManager::objectivePanel_TargetThumbs);
    t.field("mission_", &MissionManager::mission_);
    t.method("MissionPopupInit", &MissionManager::MissionPopupInit);
    t.method("MissionPopupDisable", &MissionManager::MissionPopupDisable);
    t.method("MissionStartButton", &MissionManager::MissionStartButton);
    t.method("MissionAcceptButton", &MissionManager::MissionAcceptButton);
    t.method("MissionRejectButton", &MissionManager::MissionRejectButton);
    t.method("ChangeCarPos", &MissionManager::ChangeCarPos);
    t.method("LevelClear_", &MissionManager::LevelClear_);
}

namespace {
void show(sky::GameObject* g, bool on) {
    if (g) g->setActive(on);
}
void setText(const sky::Ref<sky::Text>& t, const std::string& s) {
    if (sky::Text* x = t.get()) x->setText(s);
}
// Bounds-checked lookup: null for a negative index or one past the end. The pointer leads into the
// list itself, so it must not be kept across a change to that list.
template <class T>
const T* entry(const std::vector<T>& list, int i) {
    return i >= 0 && i < (int)list.size() ? &list[i] : nullptr;
}
}  // namespace

void MissionManager::start() {
    // A canvas set on the scene wins; the shared instance only fills an empty reference.
    if (!canvasManager) canvasManager = CanvasManager_::instance;
}

const Missions* MissionManager::current() const { return entry(mission_, missionindex); }

// With `missionindex` outside the list the caller gets default terms and not an error.
MissionTerms MissionManager::currentMission() const {
    const Missions* m = current();
    return m ? MissionTerms{m->missionType, m->reward, m->target} : MissionTerms{};
}

std::string MissionManager::difficultyName(int tier) const {
    const std::string* name = entry(difficulity, tier);
    return name ? *name : std::string();
}

// Returns a copy, so changes to it don't reach the list. A bad index gives an empty mission: type
// 0, locked, without a template.
Missions MissionManager::MissionData(int index) const {
    const Missions* m = entry(mission_, index);
    return m ? *m : Missions{};
}

sky::GameObject* MissionManager::findCar() {
    // Searched by tag while the reference is empty, then kept for later calls. The result can
    // still be null when no such object exists.
    if (!car_) car_ = sky::GameObject::findWithTag("Car");
    return car_.get();
}

void MissionManager::repairCar(sky::GameObject* car) {
    if (auto* reset = car ? car->getComponent<VehicleDebug>() : nullptr) reset->RepairCar();
}

void MissionManager::fade(bool in) {
    CanvasManager_* hud = canvasManager.get();
    FadeEffect* f = hud ? hud->fadeEffect.get() : nullptr;
    if (!f) return;
    if (in) f->FadeIn_anim();
    else f->FadeOut_anim();
}

// Picks the image by the type of the mission `missionindex` names at the time of the call, so the
// index must be set before showing and left unchanged until hiding.
void MissionManager::showThumbnail(bool on) {
    const Missions* m = current();
    if (!m) return;
    if (const auto* img = entry(missionThumbnail, m->missionType))
        if (sky::Image* i = img->get()) i->gameObject().setActive(on);
}

void MissionManager::MissionPopupInit(int missionindex_) {
    const Missions* m = entry(mission_, missionindex_);
    // A bad index leaves `missionindex` and the popup as they were.
    if (!m) {
        sky::Log::warning("MissionManager: there is no mission " + std::to_string(missionindex_));
        return;
    }
    // Set before the lines below, as the tier lookup and showThumbnail read the member and not the
    // argument.
    missionindex = missionindex_;
    const std::string* title = entry(missionTypes, m->missionType);
    setText(missionTitle, title ? *title : std::string());
    if (m->isUnlocked) {
        const std::string* level = entry(difficulity, storedTier(missionindex));
        setText(missionDifficulity, level ? *level : std::string());
        if (startbtn) show(&startbtn->gameObject(), true);
        if (lockImage_) show(&lockImage_->gameObject(), false);
        show(timeBG.get(), m->isTimeBounded);
    } else {
        setText(missionDifficulity, kLockedText);
        if (lockImage_) show(&lockImage_->gameObject(), true);
        if (startbtn) show(&startbtn->gameObject(), false);
    }
    sky::Log::debug("Mission Init Popup");
    showThumbnail(true);
    // A course waiting for accept or reject keeps the popup closed.
    show(missionPanel.get(), !(missionObjectivePanel && missionObjectivePanel->activeSelf()));
}

void MissionManager::MissionPopupDisable() {
    show(missionPanel.get(), false);
    showThumbnail(false);
}

// The tests come before any change, so a refused start leaves the popup open and an existing
// course in place. After them the order matters: the old course goes, the new one is created, and
// its LevelManager is tuned before the panel shows the numbers.
void MissionManager::MissionStartButton() {
    sky::Log::debug("MissionStartButton");
    const Missions* mp = current();
    if (!mp || !mp->missionTemplate) {
        sky::Log::warning("MissionManager: mission " + std::to_string(missionindex) + " has no course to start");
        return;
    }
    if (!mp->isUnlocked) {
        sky::Log::warning("MissionManager: mission " + std::to_string(missionindex) + " is locked");
        return;
    }
    // A copy, so the values used below don't depend on what the calls in between do to the list.
    const Missions m = *mp;
    MissionPopupDisable();
    // Must come before `levelmanager_` is overwritten below, or the old course would stay on the
    // map with nothing here to clear it.
    if (levelmanager_) LevelClear_();  // one course at a time
    const int L = storedTier(missionindex);
    // A mission without a spawn point puts its course at the origin, unrotated; the quaternion's 1
    // is its w.
    glm::vec3 at{0.0f};
    glm::quat rot{1, 0, 0, 0};
    if (sky::Transform* sp = m.spawnPoints.get()) {
        at = sp->position();
        rot = sp->rotation();
    }
    sky::GameObject* course = sky::instantiate(*m.missionTemplate, at, rot);
    levelmanager_ = course->getComponentInChildren<LevelManager>(true);
    LevelManager* lm = levelmanager_.get();
    // The course already exists at this point, so it has to be destroyed before leaving. The popup
    // stays closed.
    if (!lm) {
        sky::Log::warning("MissionManager: the course of mission " + std::to_string(missionindex) + " has no LevelManager");
        sky::destroy(*course);
        return;
    }
    setText(missionStatement, m.discription);
    // The first ring is the start and is not a goal: 6 rings show 5. The destruction and
    // speed-trap modes below replace this text with their own target.
    setText(target, std::to_string(lm->ringCount() - 1));
    if (lm->timeMode) {
        // 60 s at tier 2 gives 60 - 12 = 48 s. The base time is the mission's, not the one in the
        // course template.
        lm->leveltime = m.time + m.time * L * -0.1f;
        setText(time, formatDefault(lm->leveltime));
    }
    if (lm->destructionMode_) {
        // Adds to the value the template brought along: 10 at tier 2 becomes 20. This doesn't
        // build up over retries, because each start creates a new course. The same holds for the
        // speed-trap factor below.
        lm->destructionAmout += 5 * L;
        setText(target, std::to_string(lm->destructionAmout));
    }
    if (lm->speedTrapMode_) {
        // A target of 100 becomes 140 at tier 2, and stays 100 at tier 0.
        lm->speedtrap_Target *= 1.0f + 0.2f * L;
        setText(target, formatDefault(lm->speedtrap_Target));
    }
    // Takes away the car's speed and spin while the player reads the objectives; it is moved to
    // the start only on accepting.
    if (sky::GameObject* car = findCar())
        if (auto* body = car->getComponent<sky::Rigidbody>()) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
    if (sky::Image* icon = objectivetarget.get())
        if (const MenuSprite* s = entry(objectivePanel_TargetThumbs, m.missionType)) icon->setSprite(s->asset);
    // A reward of 500 shows as 1500 at tier 2. Only the text is scaled here; currentMission()
    // hands out the base reward.
    setText(objectivereward, std::to_string(m.reward * (L + 1)));
    setText(missionDescription, m.statement_);
    show(missionObjectivePanel.get(), true);
    fade(true);
    const std::string* mode = entry(missionTypes, m.missionType);
    if (CanvasManager_* hud = canvasManager.get()) hud->HUDInit(mode ? *mode : std::string());
}

// The panel closes even when there is no course; everything after that needs one.
void MissionManager::MissionAcceptButton() {
    show(missionObjectivePanel.get(), false);
    LevelManager* lm = levelmanager_.get();
    if (!lm) return;
    if (sky::GameObject* car = findCar()) {
        repairCar(car);
        if (!lm->ringPosition.empty()) {
            // Position first, since the direction to the second ring depends on where the car
            // stands.
            car->transform().setPosition(lm->ringPosition[0]);
            if (lm->ringCount() >= 2) car->transform().lookAt(lm->ringPosition[1]);
        }
    }
    // A RaceCourse on the course waits for a level state of at least 1 before it wakes its race.
    lm->levelState = 1;
    gameObject().setActive(false);  // the markers go while the mission runs
}

// Undoes what the start showed: the panel, the fade, the course and the HUD's mode title. The car
// stays where it is.
void MissionManager::MissionRejectButton() {
    show(missionObjectivePanel.get(), false);
    fade(false);
    LevelClear_();
    if (CanvasManager_* hud = canvasManager.get()) hud->HUDInit("");
}

// Puts the car back on the start ring, repaired. Its heading and the level state are left alone,
// unlike on accepting.
void MissionManager::ChangeCarPos() {
    sky::Log::debug("Car Position Changed");
    sky::GameObject* car = findCar();
    LevelManager* lm = levelmanager_.get();
    if (!car || !lm || lm->ringPosition.empty()) return;
    repairCar(car);
    car->transform().setPosition(lm->ringPosition[0]);
}

// The course goes at the end of the frame; it stops answering to its tag at once, so
// nothing finds it as the running course in between.
void MissionManager::LevelClear_() {
    if (LevelManager* lm = levelmanager_.get()) {
        lm->gameObject().setTag("Untagged");
        // The root goes, since the LevelManager may sit on a child of the course and destroying
        // that alone would leave the rest on the map.
        sky::destroy(*lm->gameObject().root());
    }
    // Emptied at once, so a second call before the frame ends finds no course and only hides the
    // thumbnail.
    levelmanager_ = nullptr;
    showThumbnail(false);
}

}  // namespace stunts
