/*
 * Turns a fixed block into a falling one by adding a rigid body some time after a hit.
 */
#include "game/props/DelayedMoveBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

namespace stunts {

SKY_REGISTER(DelayedMoveBox) {}

// Each further hit starts its own wait; the first to finish adds the body, and the rest find it
// there and end.
void DelayedMoveBox::onCollisionEnter(const sky::Collision&) { startCoroutine(Move_()); }

sky::Routine DelayedMoveBox::Move_() {
    co_await sky::WaitForSeconds(kDelay);
    if (!getComponent<sky::Rigidbody>()) gameObject().addComponent<sky::Rigidbody>();
}

}  // namespace stunts
