/*
 * Moves the player up the ladder one tier at a time and redraws the panel to match. Progress lives
 * in the stored flags and numbers: start() counts the done slots and, when all three are done, the
 * ladder steps to the next tier, clears the flags and reopens the slots. A skip sets a slot's flag
 * and goes through the same check. SkipObject() has to choose the slot before skipButton() spends
 * the gems.
 */
#include "game/vehicle/AchievementManager.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/Prefs.h"
#include "game/vehicle/AchievementData.h"
#include "game/vehicle/AchievementStore.h"
#include "game/vehicle/SoundAtCamera.h"

namespace stunts {

SKY_REGISTER(AchievementManager) {
    t.field("pausePanel", &AchievementManager::pausePanel);
    t.field("tierNo_", &AchievementManager::tierNo_);
    t.field("tireProgressBar", &AchievementManager::tireProgressBar);
    t.field("skipbtn", &AchievementManager::skipbtn);
    t.field("skipPopUP", &AchievementManager::skipPopUP);
    t.field("gemPopUP", &AchievementManager::gemPopUP);
    t.field("objectName_", &AchievementManager::objectName_);
    t.method("SkipObject", &AchievementManager::SkipObject);
    t.method("SkipPopUP", &AchievementManager::SkipPopUP);
    t.method("skipButton", &AchievementManager::skipButton);
    t.method("GempPopUPBtn_", &AchievementManager::GempPopUPBtn_);
    t.method("Cash", &AchievementManager::Cash);
    t.method("IsTierComplete", &AchievementManager::IsTierComplete);
}

namespace {

// The ladder: task index = tier x 3 + slot. Descriptions keep their trailing blanks.
const std::array<Achievement, AchievementManager::kTasks + 1> kLadder{{
    {"Complete Time Trial Mission (Easy)", 2000, 2, "TimeTrialEasy"},
    {"Complete Stunt Mission", 2000, 2, "Stunt"},
    {"Earn Total Cash", 3000, 50000, "EarnCash"},
    {"Complete Time Trial Mission (Medium)", 3500, 2, "TimeTrialMedium"},
    {"Complete Stunt Mission", 3000, 4, "Stunt"},
    {"Collect Crystal Diamonds", 2500, 10, "CollectCrystal"},
    {"Rate Game", 3000, 1, "RateGame"},
    {"Share Game", 3000, 1, "ShareLink"},
    {"Like Our FaceBook Page ", 2000, 1, "LikeFacebook"},
    {"Unlock More Cars ", 3500, 2, "VehiclePurchase"},
    {"Complete Drift Score", 3000, 500, "TotalDrift"},
    {"Cover Distance in Air ", 4000, 500, "JumpDistance"},
    {"Collect Crystal Diamonds", 4000, 15, "CollectCrystal"},
    {"Unlock More Cars ", 4000, 4, "VehiclePurchase"},
    {"Complete Drift Score", 4000, 2000, "TotalDrift"},
    {"Complete Time Trial Mission (Hard)", 4000, 2, "TimeTrialHard"},
    {"Complete Stunt Mission", 4000, 6, "Stunt"},
    {"Earn Total Cash", 5000, 75000, "EarnCash"},
    {"Complete Drift Score", 6000, 5000, "TotalDrift"},
    {"Cover Distance By Drifting ", 6000, 25000, "DriftDistance"},
    {"Repair your car", 5000, 30, "CarRepaired"},
    {"Complete Total Stunt Score", 6000, 10000, "StuntScore"},
    {"Collect Checkpoints During Mission ", 6000, 100, "CollectCheckpoint"},
    {"Earn Total Cash", 6000, 100000, "EarnCash"},
    {"Cover Distance in Air ", 6000, 5000, "JumpDistance"},
    {"Complete Drift Score", 8000, 35000, "TotalDrift"},
    {"Complete Total Stunt Score", 8000, 80000, "StuntScore"},
    {"Earn Total Cash", 8000, 150000, "EarnCash"},
    {"Complete Total Stunt Score", 10000, 500000, "StuntScore"},
    {"Cover Distance in Air ", 10000, 250000, "JumpDistance"},
    // Tier 10 and beyond: the same task in every slot.
    {"Complete Drift Score", 2000, 700, "TotalDrift"},
}};

constexpr float kBarStep = 0.33f;

}  // namespace

// Tier 3, slot 1 is index 10, the drift score task with the goal 500. Tier 10 asks for 30 to 32,
// and the upper clamp turns them all into row 30, the extra one after the tasks.
Achievement AchievementManager::AchievementsData(int index) {
    if (index < 0) index = 0;
    if (index > kTasks) index = kTasks;
    return kLadder[index];
}

AchievementData* AchievementManager::slot(int n) const {
    // The slots are found by their names, the slot numbers; our own children first.
    for (size_t i = 0; i < transform().childCount(); ++i) {
        sky::GameObject& c = transform().getChild(i)->gameObject();
        if (c.name() == std::to_string(n))
            if (auto* d = c.getComponent<AchievementData>()) return d;
    }
    // Searches by name beyond our own children, so it comes last: the pause panel's copy can hold
    // slots with the same names. The result may be null, and callers then change only the stored
    // state.
    if (sky::GameObject* g = sky::GameObject::find(std::to_string(n))) return g->getComponent<AchievementData>();
    return nullptr;
}

void AchievementManager::start() {
    if (pausePanel) return;
    IsTierComplete();
    Cash();
}

// Call this after writing TierNo or Gems, as the methods here do, or the label keeps the old tier
// and the menu is not told to update.
void AchievementManager::Cash() {
    if (tierNo_) tierNo_->setText("Mission Set : " + std::to_string(AchievementStore::tier()));
    if (sky::GameObject* menu = sky::GameObject::find("Main Menu")) menu->sendMessage("UpdateCoins");
}

void AchievementManager::IsTierComplete() {
    if (pausePanel) return;
    int n = 0;
    for (int s = 0; s < 3; ++s) {
        if (!AchievementStore::slotDone(s)) continue;
        if (AchievementData* d = slot(s)) d->showDone();
        ++n;
    }
    // One done slot gives 0.33 and three give 0.99. This comes before TierComplete(), which
    // empties the bar again when a new tier begins.
    if (tireProgressBar) tireProgressBar->setFillAmount(n * kBarStep);
    if (n == 3) TierComplete();
}

void AchievementManager::TierComplete() {
    const int tier = AchievementStore::tier();
    // On the last tier TierNo and the slot flags stay as they are, so each later count finds three
    // done slots and comes back here; LadderComplete stops a second offer.
    if (tier >= AchievementStore::kLastTier) {
        // The end of the ladder: its completion is offered once, not at every later visit.
        if (AchievementStore::ladderPaid()) return;
        Prefs::setInt("LadderComplete", 1);
    } else {
        if (tireProgressBar) tireProgressBar->setFillAmount(0);
        // The new tier is stored before the slots are reopened, so whatever they read from the
        // store already belongs to it. Each flag is likewise cleared before its slot is redrawn.
        Prefs::setInt("TierNo", tier + 1);
        for (int s = 0; s < 3; ++s) {
            if (!AchievementStore::slotDone(s)) continue;
            Prefs::setInt(AchievementStore::slotKey(s), 0);
            if (AchievementData* d = slot(s)) {
                d->showOpen();
                d->initialise();
            }
        }
    }
    // One skipped task costs the tier its gems. The mark is then cleared, so it does not count
    // against the next tier.
    if (!AchievementStore::skipped()) {
        if (sky::GameObject* p = gemPopUP.get()) p->setActive(true);
    } else {
        Prefs::setInt("Skip", 0);
    }
    Cash();
}

void AchievementManager::SkipObject(int a) { objectName_ = a; }

void AchievementManager::SkipPopUP(bool On) {
    playSoundAtCamera("click4");
    if (sky::GameObject* p = skipPopUP.get()) p->setActive(On);
    // Opening with fewer than 3 gems disables the button, and closing enables it again, so a
    // refusal does not last into the next opening.
    if (!On) {
        if (skipbtn) skipbtn->interactable = true;
    } else if (Prefs::getInt("Gems", 0) < kSkipGems) {
        if (skipbtn) skipbtn->interactable = false;
    }
}

void AchievementManager::skipButton() {
    playSoundAtCamera("click4");
    if (pausePanel) return;
    // Checked here as well as in the popup, so a skip cannot take the balance below zero: 3 gems
    // end at 0, with 2 nothing happens.
    if (Prefs::getInt("Gems", 0) < kSkipGems) return;
    if (objectName_ < 0 || objectName_ > 2) {
        sky::Log::warning("Achievements: there is no slot " + std::to_string(objectName_) + " to skip");
        return;
    }
    if (AchievementStore::slotDone(objectName_)) {
        sky::Log::debug("Achievements: slot " + std::to_string(objectName_) + " is already done; the skip costs nothing");
        if (sky::GameObject* p = skipPopUP.get()) p->setActive(false);
        return;
    }
    // The slot flag and the Skip mark must both be stored before IsTierComplete(): it counts the
    // flag, and if this was the third done slot, TierComplete() reads the mark to hold back the
    // gems.
    Prefs::setInt(AchievementStore::slotKey(objectName_), 1);
    Prefs::setInt("Gems", Prefs::getInt("Gems", 0) - kSkipGems);
    Prefs::setInt("Skip", 1);
    Cash();
    if (AchievementData* d = slot(objectName_)) d->showDone();
    IsTierComplete();
    if (sky::GameObject* p = skipPopUP.get()) p->setActive(false);
}

void AchievementManager::GempPopUPBtn_() {
    playSoundAtCamera("click4");
    sky::GameObject* p = gemPopUP.get();
    // The popup pays once: only while it is shown.
    if (p && !p->activeSelf()) return;
    Prefs::setInt("Gems", Prefs::getInt("Gems", 0) + kTierGems);
    Cash();
    // Hiding the popup is what makes a second press end at the check above.
    if (p) p->setActive(false);
}

}  // namespace stunts
