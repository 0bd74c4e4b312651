/*
 * Checks the spawners, water and barriers of each scene as it loads, before play can depend on
 * their fields. A listener added during static initialisation calls checkPropsContent, which hands
 * every root to checkObject. That function tests an object's own components and then calls itself
 * on the children, so a parent's fault is reported before one deeper down.
 */
#include "game/props/PropsContent.h"

#include <string>

#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"
#include "game/props/BarrierOpeningScript.h"
#include "game/props/CreateRandomObj.h"
#include "game/props/WaterBasic.h"

namespace stunts {
namespace {

// Marked as not returning because LoadContext::refuse throws; the checks below count on a refusal
// ending the walk.
[[noreturn]] void refuse(const std::string& file, const sky::GameObject& object, const std::string& field,
                         const std::string& what) {
    sky::LoadContext::refuse(file, object.path(), field, what);
}

void checkObject(const sky::GameObject& g, const std::string& file) {
    for (const CreateRandomObj* c : g.getComponents<CreateRandomObj>()) {
        if (c->pos_.size() < 2)
            refuse(file, g, "CreateRandomObj.pos_",
                   "the spawn box needs two corners, found " + std::to_string(c->pos_.size()));
        if (!c->Obj_) refuse(file, g, "CreateRandomObj.Obj_", "nothing to copy");
        // Written as "not above 0" so that NaN is refused too, which a plain "<= 0" would let
        // through.
        if (!(c->delay_ > 0)) refuse(file, g, "CreateRandomObj.delay_", "the pause between copies must be above 0 s");
    }
    for (const WaterBasic* w : g.getComponents<WaterBasic>()) {
        // An empty list is refused on its own, since the loop below would pass it without a word.
        // The loop then names the exact slot, counted from 0.
        if (w->spawnPos.empty()) refuse(file, g, "WaterBasic.spawnPos", "water needs at least one reset point");
        for (size_t i = 0; i < w->spawnPos.size(); ++i)
            if (!w->spawnPos[i])
                refuse(file, g, "WaterBasic.spawnPos[" + std::to_string(i) + "]", "an empty reset point");
    }
    for (const BarrierOpeningScript* b : g.getComponents<BarrierOpeningScript>())
        if (!b->barrierPivot) refuse(file, g, "BarrierOpeningScript.barrierPivot", "a barrier needs the pivot that swings");
    for (size_t i = 0; i < g.childCount(); ++i) checkObject(*g.child(i), file);
}

// The constant is there for its initialiser, which adds the listener at program start.
const bool registered = [] {
    sky::SceneManager::addSceneLoadedListener(checkPropsContent);
    return true;
}();

}  // namespace

void checkPropsContent(sky::Scene& scene) {
    for (const auto& root : scene.roots()) checkObject(*root, scene.file());
}

}  // namespace stunts
