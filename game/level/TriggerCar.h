#pragma once
// How the track's triggers recognise the player's car: whatever entered is followed up
// to the root of its hierarchy, and that root must carry the tag "Car".
namespace sky {
class Collider;
class GameObject;
}  // namespace sky

namespace stunts {

// The car's root object, or nullptr when something else entered.
sky::GameObject* carRootOf(sky::Collider& entered);

}  // namespace stunts
