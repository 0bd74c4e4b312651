/*
 * Places the checkpoint gates at run time from a list of transforms, which SetCheckPoints can
 * rebuild from the child objects. The children serve only as position markers; the gates are
 * copies of the GameManager's template.
 */
#include "game/level/CheckpointManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/level/GameManager.h"
#include "game/level/GameManagerLookup.h"

namespace stunts {

SKY_REGISTER(CheckpointManager) {
    t.field("Checkpoints", &CheckpointManager::Checkpoints);
    t.field("gameManager_", &CheckpointManager::gameManager_);
    t.method("SetCheckPoints", &CheckpointManager::SetCheckPoints);
}

void CheckpointManager::start() {
    if (!gameManager_) gameManager_ = findGameManager();
    GameManager* gm = gameManager_.get();
    if (!gm || !gm->checkPoint) {
        sky::Log::error("CheckpointManager: no GameManager with a checkpoint template; no checkpoints are placed");
        return;
    }
    for (const auto& entry : Checkpoints) {
        // An empty entry is logged and skipped, so the remaining gates are still placed.
        if (sky::Transform* t = entry.get()) sky::instantiate(*gm->checkPoint, t->position(), t->rotation());
        else sky::Log::error("CheckpointManager: an empty entry in the checkpoint list");
    }
}

void CheckpointManager::SetCheckPoints() {
    // Clearing first keeps a repeated run from listing the children twice. Child order becomes
    // checkpoint order.
    Checkpoints.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        sky::GameObject* child = gameObject().child(i);
        Checkpoints.emplace_back(&child->transform());
        child->setActive(false);
    }
}

}  // namespace stunts
