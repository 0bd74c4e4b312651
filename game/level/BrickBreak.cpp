/*
 * Lets a wall of bricks collapse when the car touches one of them. The same component plays both
 * parts: on a brick it detects the car and calls the component on its parent, and on that parent
 * it holds the bodies and colliders to release.
 */
#include "game/level/BrickBreak.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(BrickBreak) {
    t.field("breakableRB", &BrickBreak::breakableRB);
    t.field("parentObj", &BrickBreak::parentObj);
    t.field("parentRB", &BrickBreak::parentRB);
    t.field("parentMeshCol", &BrickBreak::parentMeshCol);
    t.field("isParentRB", &BrickBreak::isParentRB);
    t.field("isParentMeshCol", &BrickBreak::isParentMeshCol);
    t.field("BB_", &BrickBreak::BB_);
    t.method("DisableIsKinematic", &BrickBreak::DisableIsKinematic);
}

void BrickBreak::start() {
    // Only the direct parent is searched, so a brick must sit right under its wall.
    if (sky::GameObject* up = gameObject().parent()) BB_ = up->getComponent<BrickBreak>();
    sky::GameObject* from = parentObj.get();
    // Without a parent object, the lists set on the scene stay as they are.
    if (!from) return;
    if (isParentMeshCol) {
        parentMeshCol.clear();
        for (auto* c : from->getComponentsInChildren<sky::MeshCollider>(true)) parentMeshCol.push_back(c);
    }
    if (isParentRB) {
        parentRB.clear();
        for (auto* rb : from->getComponentsInChildren<sky::Rigidbody>(true)) parentRB.push_back(rb);
    }
}

// Both kinds of contact count, because a collider may be a trigger before the wall is released and
// solid afterwards.
void BrickBreak::onTriggerEnter(sky::Collider& other) { touchedBy(&other.gameObject()); }
void BrickBreak::onCollisionEnter(const sky::Collision& c) { touchedBy(c.gameObject()); }

void BrickBreak::touchedBy(sky::GameObject* other) {
    sky::GameObject* root = other ? other->root() : nullptr;
    if (!root || !root->compareTag("Car")) return;
    if (BrickBreak* wall = BB_.get()) wall->DisableIsKinematic();
    // Only this component is destroyed; the brick itself stays in the wall.
    sky::destroy(*this);  // each brick lets the wall go once
}

// Bodies need both changes: non-kinematic to fall, and non-trigger colliders to hit things.
// Several bricks may call this, and repeats just set the same values.
void BrickBreak::DisableIsKinematic() {
    if (isParentMeshCol)
        for (auto& c : parentMeshCol)
            if (c) c->setTrigger(false);
    if (isParentRB)
        for (auto& rb : parentRB)
            if (rb) rb->setKinematic(false);
    // This list is released whatever the two flags say.
    for (auto& rb : breakableRB) {
        if (!rb) continue;
        rb->setKinematic(false);
        if (auto* box = rb->gameObject().getComponent<sky::BoxCollider>()) box->setTrigger(false);
    }
}

}  // namespace stunts
