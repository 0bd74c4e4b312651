/*
 * Converts a course's ring list to movable cubes and back. CreateOldPoints makes the cubes
 * children of this object, and SetCheckPoints reads the children in order, so the two are meant to
 * be run in turn with the editing in between. Both need levelmanager_ set and otherwise only log a
 * warning.
 */
#include "game/level/CreateLevel_.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelManager.h"

namespace stunts {

SKY_REGISTER(CreateLevel_) {
    t.field("levelmanager_", &CreateLevel_::levelmanager_);
    t.tool("CreateOldPoints", &CreateLevel_::CreateOldPoints);
    t.tool("SetCheckPoints", &CreateLevel_::SetCheckPoints);
    t.tool("RemoveRigidbody", &CreateLevel_::RemoveRigidbody);
}

void CreateLevel_::CreateOldPoints() {
    LevelManager* lm = levelmanager_.get();
    if (!lm) {
        sky::Log::warning("CreateLevel_: no levelmanager_ set on " + gameObject().path());
        return;
    }
    // Old cubes are not cleared first, so a second run adds another full set of children, and
    // writing back would then list them all.
    for (const glm::vec3& p : lm->ringPosition) {
        sky::GameObject* cube = sky::createGameObject("Cube");
        cube->addComponent<sky::MeshRenderer>();
        cube->transform().setPosition(p);
        cube->transform().setParent(&transform());
    }
    sky::Log::debug("CreateLevel_: " + std::to_string(lm->ringPosition.size()) + " ring cubes made");
}

// Replaces the whole ring list with the children's world positions. Every direct child counts,
// hidden ones too, and having no children leaves the list empty.
void CreateLevel_::SetCheckPoints() {
    LevelManager* lm = levelmanager_.get();
    if (!lm) {
        sky::Log::warning("CreateLevel_: no levelmanager_ set on " + gameObject().path());
        return;
    }
    std::vector<glm::vec3> rings;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        sky::GameObject* child = gameObject().child(i);
        rings.push_back(child->transform().position());
        child->setActive(false);
    }
    lm->ringPosition = std::move(rings);
    sky::Log::debug("CreateLevel_: " + std::to_string(lm->ringPosition.size()) + " ring positions set");
}

// Removes the bodies from the whole hierarchy under this object, not just from its direct
// children.
void CreateLevel_::RemoveRigidbody() {
    int removed = 0;
    for (sky::Rigidbody* rb : gameObject().getComponentsInChildren<sky::Rigidbody>(true)) {
        sky::destroyImmediate(*rb);
        ++removed;
    }
    sky::Log::debug("CreateLevel_: " + std::to_string(removed) + " rigid bodies removed");
}

}  // namespace stunts
