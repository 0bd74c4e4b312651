#pragma once
// Keeps the touching collider pairs from one step to the next and turns the changes into
// onTriggerEnter / onTriggerExit / onCollisionEnter calls, once per pair per entry. A
// collider that leaves the world gets the exits of its trigger pairs at once.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace sky {

class Collider;
struct BodyProxy;
struct ColliderProxy;
class PhysicsWorld;

class ContactTracker {
public:
    // After a step: reads Bullet's contact manifolds and calls the hooks.
    void update(PhysicsWorld& world, btCollisionDispatcher& dispatcher);
    // A collider leaves: its pairs are dropped; the trigger ones come back for their exits,
    // which the world delivers once the collider is out of Bullet.
    struct Exit {
        Ref<Collider> a, b;
    };
    std::vector<Exit> takePairsOf(const ColliderProxy& p);
    static void deliverExits(const std::vector<Exit>& exits);
    bool touching(const BodyProxy& b) const;
    void clear() { pairs_.clear(); }
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        uint64_t a = 0, b = 0;  // collider ids, a < b
        bool trigger = false;
        uint64_t bodyA = 0, bodyB = 0;  // ids of the bodies they move with (0: static); for touching()
        Ref<Collider> colliderA, colliderB;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Candidate {
        Pair pair;
        bool touching = false;  // strictly in contact (a new pair needs it)
        Collision forA;         // what A is told (contacts from B's side)
    };
    void collect(PhysicsWorld& world, btCollisionDispatcher& dispatcher, std::vector<Candidate>& out) const;
    static void deliverTrigger(Collider& self, Collider& other, bool enter);
    static void deliverCollision(Collider& self, const Collision& c);

    std::vector<Pair> pairs_;  // sorted
};

}  // namespace sky
