// CityObjecsManage's collider tool, apart from its material tools: the physics and the
// render layers each have their own Bounds, so one source file cannot see both.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/props/CityObjecsManage.h"

namespace stunts {

void CityObjecsManage::ToogleCollider() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        sky::GameObject* child = gameObject().child(i);
        if (child->getComponent<sky::MeshCollider>() && child->getComponent<sky::BoxCollider>())
            child->addComponent<sky::MeshCollider>();
    }
}

}  // namespace stunts
