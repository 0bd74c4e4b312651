/*
 * Finds the HUD interface by runtime cast, because LevelHud is not itself a component; a failed
 * cast gives null.
 */
#include "game/vehicle/LevelHud.h"

#include "engine/core/Component.h"

namespace stunts {

LevelHud* LevelHud::of(const sky::Ref<sky::Component>& hud) { return dynamic_cast<LevelHud*>(hud.get()); }

sky::Component* LevelHud::on(const sky::GameObject& object) {
    return dynamic_cast<sky::Component*>(object.getComponent<LevelHud>());
}

}  // namespace stunts
