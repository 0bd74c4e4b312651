#pragma once
// A brick wall held in place (kinematic bricks, trigger colliders) until the car touches
// any brick; then the whole wall drops into physics. The wall carries the lists; every
// brick carries one of these pointing at the wall's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class MeshCollider;
class Rigidbody;
}  // namespace sky

namespace stunts {

class BrickBreak : public sky::Component {
    SKY_TYPE(BrickBreak, sky::Component)

public:
    std::vector<sky::Ref<sky::Rigidbody>> breakableRB;
    sky::Ref<sky::GameObject> parentObj;
    std::vector<sky::Ref<sky::Rigidbody>> parentRB;
    std::vector<sky::Ref<sky::MeshCollider>> parentMeshCol;
    bool isParentRB = false;
    bool isParentMeshCol = false;
    sky::Ref<BrickBreak> BB_;

    void start() override;
    void onTriggerEnter(sky::Collider& other) override;
    void onCollisionEnter(const sky::Collision& c) override;

    void DisableIsKinematic();

private:
    void touchedBy(sky::GameObject* other);
};

}  // namespace stunts
