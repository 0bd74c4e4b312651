/*
 * Shows one of three achievement slots and pays its reward. The object's own name gives the slot
 * number, which together with the stored tier selects the achievement, so the object must be named
 * 0, 1 or 2. onEnable fills the slot, either as a read-only view for the pause panel or with
 * buttons through initialise. collectbtn_ checks the stored state again, marks the slot, pays and
 * then informs the manager; update starts the same path when achievementComplete is set.
 */
#include "game/vehicle/AchievementData.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Prefs.h"
#include "game/vehicle/AchievementManager.h"
#include "game/vehicle/AchievementStore.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(AchievementData) {
    t.field("Title", &AchievementData::Title);
    t.field("Reward", &AchievementData::Reward);
    t.field("skipBtn", &AchievementData::skipBtn);
    t.field("collectBtn", &AchievementData::collectBtn);
    t.field("completeImage", &AchievementData::completeImage);
    t.field("skipAmount", &AchievementData::skipAmount);
    t.field("achievementComplete", &AchievementData::achievementComplete);
    t.field("pausePanel", &AchievementData::pausePanel);
    t.field("progressText", &AchievementData::progressText);
    t.field("AchievementManager_", &AchievementData::AchievementManager_);
    t.field("achievementData", &AchievementData::achievementData);
    t.method("collectbtn_", &AchievementData::collectbtn_);
}

namespace {
void show(sky::Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}
}  // namespace

int AchievementData::slotNumber() const {
    const std::string& n = gameObject().name();
    int v = -1;
    // The whole name must be the number: "1" gives 1, while "1 (Clone)", "3" and an empty name
    // give -1.
    auto [end, err] = std::from_chars(n.data(), n.data() + n.size(), v);
    if (err != std::errc() || end != n.data() + n.size() || v < 0 || v > 2) return -1;
    return v;
}

float AchievementData::progress() const { return AchievementStore::counter(achievementData.playerPref_); }

void AchievementData::onEnable() {
    sky::Transform* parent = transform().parent();
    // Looked up on every enable; it stays null without a parent or without a manager on it, and
    // collectbtn_ then searches the scene.
    AchievementManager_ = parent ? parent->gameObject().getComponent<AchievementManager>() : nullptr;
    const int s = slotNumber();
    if (s < 0) {
        sky::Log::warning("Achievements: the slot " + gameObject().path() + " is not named 0, 1 or 2; it stays empty");
        return;
    }
    if (pausePanel) {
        // Each tier holds three consecutive entries, so tier 2, slot 1 selects entry 7.
        achievementData = AchievementManager::AchievementsData(AchievementStore::tier() * 3 + s);
        if (Title) Title->setText(achievementData.statement_);
        if (Reward) Reward->setText(std::to_string(achievementData.reward_) + " $");
        // The raw counter decides whether the target is met; only the text is rounded, so 2.6
        // shows as 3.
        const float v = progress();
        if (progressText) progressText->setText(std::to_string(std::lround(v)) + "/" + std::to_string(achievementData.achievementValue));
        // In this view a reached task already shows as complete, whereas initialise waits until it
        // has been collected.
        show(completeImage.get(), v >= achievementData.achievementValue || AchievementStore::slotDone(s));
        return;
    }
    // This has to be set before initialise, which compares the player's gems with it.
    skipAmount = AchievementManager::kSkipGems;
    initialise();
    // Clears a request left from before, so that enabling the slot does not collect by itself.
    achievementComplete = false;
}

void AchievementData::update() {
    if (!achievementComplete) return;
    // The flag is cleared before the call, so setting it once makes one attempt, even if
    // collecting is refused.
    achievementComplete = false;
    collectbtn_();
}

void AchievementData::initialise() {
    const int s = slotNumber();
    if (s < 0) return;
    achievementData = AchievementManager::AchievementsData(AchievementStore::tier() * 3 + s);
    if (Title) Title->setText(achievementData.statement_);
    if (Reward) Reward->setText(std::to_string(achievementData.reward_) + " $");
    const float v = progress();
    const bool reached = v >= achievementData.achievementValue;
    // The stored mark takes precedence over the counter, so a collected slot offers no buttons,
    // whatever its progress is now.
    if (AchievementStore::slotDone(s)) {
        showDone();
    } else {
        show(collectBtn.get(), reached);
        show(skipBtn.get(), !reached);
        show(completeImage.get(), false);
        if (skipBtn) skipBtn->interactable = !(Prefs::getInt("Gems", 0) < skipAmount && reached);
    }
    if (progressText) progressText->setText(std::to_string(std::lround(v)) + "/" + std::to_string(achievementData.achievementValue));
}

void AchievementData::showDone() {
    show(collectBtn.get(), false);
    show(completeImage.get(), true);
    show(skipBtn.get(), false);
}

void AchievementData::showOpen() {
    show(collectBtn.get(), true);
    show(completeImage.get(), false);
    show(skipBtn.get(), true);
}

void AchievementData::collectbtn_() {
    // The click sounds before any check, so a refused press is heard too.
    playSoundAtCamera("click4");
    const int s = slotNumber();
    if (pausePanel || s < 0) return;
    // Collect pays once, and only for a task that is reached.
    if (AchievementStore::slotDone(s)) {
        sky::Log::debug("Achievements: slot " + std::to_string(s) + " is already collected");
        return;
    }
    // The entry is read again with the current tier, which may have moved on since the slot was
    // filled.
    achievementData = AchievementManager::AchievementsData(AchievementStore::tier() * 3 + s);
    if (progress() < achievementData.achievementValue) {
        sky::Log::warning("Achievements: \"" + achievementData.statement_ + "\" is not reached yet; nothing to collect");
        return;
    }
    // The mark is written before the money, and the slotDone check above relies on it to refuse a
    // second press.
    Prefs::setInt(AchievementStore::slotKey(s), 1);
    const int reward = achievementData.reward_;
    Prefs::setInt("Coins", Prefs::getInt("Coins", 0) + reward);
    // The same reward goes to two counters: Coins as an integer and EarnCash as a float. A reward
    // of 500 raises each by 500.
    Prefs::setFloat("EarnCash", Prefs::getFloat("EarnCash", 0.0f) + (float)reward);
    AchievementManager* m = AchievementManager_.get();
    if (!m) m = sky::GameObject::findObjectOfType<AchievementManager>();
    // The manager is called only after both counters are stored.
    if (m) m->Cash();
    show(collectBtn.get(), false);
    show(completeImage.get(), true);
    // The tier check comes last, when the slot's mark is stored and its own display is already
    // switched to collected.
    if (m) m->IsTierComplete();
}

}  // namespace stunts
