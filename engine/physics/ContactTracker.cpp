/*
 * Turns Bullet's contact manifolds into enter and exit callbacks. collect() reduces the manifolds
 * to one sorted candidate per pair of colliders, and update() compares that list with pairs_, the
 * sorted pairs held since the last call, to find what began and what ended. Callbacks run only
 * after pairs_ has its new content, exits before enters. Because a hook may destroy either
 * collider, pairs keep Refs, which are checked again before each delivery.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sky {
namespace {
// A new solid pair needs a point this close (or one the solver pushed on); once touching,
// any point Bullet keeps holds it, so resting contacts do not flicker in and out.
constexpr float kTouchDistance = 0.002f;

bool isTrigger(const btCollisionObject* o) {
    auto k = (ProxyKind)o->getUserIndex();
    return k == ProxyKind::StaticTrigger || k == ProxyKind::BodyTrigger;
}

// Uses the stored pre-step velocity because the solver may already have changed the current one. A
// collider without a body counts as standing still.
glm::vec3 velocityOf(const ColliderProxy* p) { return p->body ? p->body->preStepVelocity : glm::vec3(0.0f); }

// The same collision seen from the other side.
Collision mirrored(const Collision& c, Collider& self) {
    // Vectors change sign and the two colliders of each point swap places; point and separation
    // are the same from both sides. self is the collider the receiver will see as the other one.
    Collision m;
    m.collider = &self;
    m.rigidbody = self.attachedRigidbody();
    m.relativeVelocity = -c.relativeVelocity;
    m.impulse = -c.impulse;
    for (const ContactPoint& p : c.contacts)
        m.contacts.push_back({p.point, -p.normal, p.separation, p.otherCollider, p.thisCollider});
    return m;
}

// Every component of the object, in order, while the object is active; hooks may switch
// things off or destroy them as we go.
template <class F>
void sendTo(GameObject& g, F call) {
    if (!g.activeInHierarchy()) return;
    // The pointers are copied first, so a hook that adds or removes components does not disturb
    // the loop. This counts on destroyed components staying allocated until the loop is over,
    // since destroyed() is read from them.
    std::vector<Component*> comps;
    for (auto& c : g.components()) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->destroyed() || !g.activeInHierarchy()) continue;
        call(*c);
    }
}

// Sends to the collider's object and then to its body's object, or just once when they are the
// same. Both are looked up before the first hook runs, so a hook that changes the hierarchy does
// not change who is told.
template <class F>
void sendToColliderAndBody(Collider& self, F call) {
    GameObject& own = self.gameObject();
    Rigidbody* rb = self.attachedRigidbody();
    GameObject* bodyObject = rb ? &rb->gameObject() : nullptr;
    sendTo(own, call);
    if (bodyObject && bodyObject != &own) sendTo(*bodyObject, call);
}
}  // namespace

void ContactTracker::deliverTrigger(Collider& self, Collider& other, bool enter) {
    Ref<Collider> otherRef(&other);
    sendToColliderAndBody(self, [&](Component& c) {
        // Asked again for each component, because the hook before it may have destroyed the other
        // collider.
        if (!otherRef) return;
        if (enter) World::guarded(&c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
        else World::guarded(&c, "onTriggerExit", [&] { c.onTriggerExit(other); });
    });
}

void ContactTracker::deliverCollision(Collider& self, const Collision& collision) {
    sendToColliderAndBody(self, [&](Component& c) {
        if (!collision.collider) return;
        World::guarded(&c, "onCollisionEnter", [&] { c.onCollisionEnter(collision); });
    });
}

// Gathers the current contacts as candidates, described from the side of collider a. Near pairs
// are included even if they do not touch, because update() lets an existing pair live on as long
// as it appears here.
void ContactTracker::collect(PhysicsWorld& world, btCollisionDispatcher& dispatcher, std::vector<Candidate>& out) const {
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        // Bullet keeps a manifold while two objects are close, even with no contact points in it.
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = isTrigger(o0) || isTrigger(o1);
        // The search below covers only this manifold's candidates; the same pair from another
        // manifold is merged after the sort.
        size_t first = out.size();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The index goes along with the object because one Bullet object can hold several
            // colliders, so a single manifold may produce several pairs.
            ColliderProxy* c0 = world.colliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = world.colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The smaller id becomes a, so a pair has one key whichever way Bullet orders it: ids
            // 7 and 3 are stored as a = 3, b = 7.
            bool flip = c0->id > c1->id;
            ColliderProxy* a = flip ? c1 : c0;
            ColliderProxy* b = flip ? c0 : c1;
            auto it = std::find_if(out.begin() + first, out.end(),
                                   [&](const Candidate& c) { return c.pair.a == a->id && c.pair.b == b->id; });
            if (it == out.end()) {
                Candidate c;
                c.pair.a = a->id;
                c.pair.b = b->id;
                c.pair.trigger = trigger;
                // 0 stands for a collider with no body.
                c.pair.bodyA = a->body ? a->body->id : 0;
                c.pair.bodyB = b->body ? b->body->id : 0;
                c.pair.colliderA = a->collider;
                c.pair.colliderB = b->collider;
                c.forA.collider = b->collider;
                c.forA.rigidbody = b->collider->attachedRigidbody();
                // Other minus own: if a moves at 5 along X and b rests, a is told -5.
                c.forA.relativeVelocity = velocityOf(b) - velocityOf(a);
                out.push_back(std::move(c));
                it = out.end() - 1;
            }
            float d = pt.getDistance();
            if (trigger) {
                // Triggers need real overlap, and their callbacks get just the other collider, so
                // no points or impulses are stored.
                it->touching |= d < 0;
                continue;
            }
            it->touching |= d <= kTouchDistance || pt.m_appliedImpulse > 0;
            // Bullet's normal points from body 1 toward body 0.
            glm::vec3 normal = toGlm(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
            // The two surfaces have their own points, apart or overlapping by the separation; the
            // middle is reported.
            glm::vec3 point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
            it->forA.contacts.push_back({point, normal, d, a->collider, b->collider});
            // The normal points from b toward a, so the sum is the push on a. mirrored() reverses
            // it for b.
            it->forA.impulse += normal * pt.m_appliedImpulse;
        }
    }
    // Sorting brings repeats of a pair together for the merge below, and gives the order that
    // update() relies on when it walks this list beside pairs_.
    std::sort(out.begin(), out.end(), [](const Candidate& x, const Candidate& y) { return x.pair < y.pair; });
    // Several manifolds can join the same two colliders (a mesh against a compound).
    std::vector<Candidate> merged;
    for (auto& c : out) {
        if (!merged.empty() && merged.back().pair.a == c.pair.a && merged.back().pair.b == c.pair.b) {
            Candidate& m = merged.back();
            m.touching |= c.touching;
            m.forA.impulse += c.forA.impulse;
            m.forA.contacts.insert(m.forA.contacts.end(), c.forA.contacts.begin(), c.forA.contacts.end());
        } else {
            merged.push_back(std::move(c));
        }
    }
    out = std::move(merged);
}

void ContactTracker::update(PhysicsWorld& world, btCollisionDispatcher& dispatcher) {
    std::vector<Candidate> found;
    collect(world, dispatcher, found);
    std::vector<Pair> next;
    std::vector<Exit> exits;
    // Points into found, which must not change until the callbacks are done.
    std::vector<const Candidate*> enters;
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found.size()) {
        // Both lists are sorted, so the smaller front entry is missing from the other list. With
        // held pairs 1-2 and 1-3 and found pairs 1-3 and 2-4, 1-2 has ended, 1-3 goes on and 2-4
        // is new.
        bool takeOld = j == found.size() || (i < pairs_.size() && pairs_[i] < found[j].pair);
        bool takeNew = i == pairs_.size() || (j < found.size() && found[j].pair < pairs_[i]);
        if (takeOld) {
            // Only triggers report an exit; a solid pair just drops out of the list.
            if (pairs_[i].trigger) exits.push_back({pairs_[i].colliderA, pairs_[i].colliderB});
            ++i;
        } else if (takeNew) {
            // A pair that is near but not touching is not stored, so it is tested as new on the
            // next update.
            if (found[j].touching) {
                next.push_back(found[j].pair);
                enters.push_back(&found[j]);
            }
            ++j;
        } else {
            // Still near: the pair holds. A trigger that became solid (or back) is a new pair.
            if (pairs_[i].trigger == found[j].pair.trigger) {
                // touching is not asked here, and the fresh pair is kept so that its body ids are
                // current.
                next.push_back(found[j].pair);
            } else {
                if (pairs_[i].trigger) exits.push_back({pairs_[i].colliderA, pairs_[i].colliderB});
                if (found[j].touching) {
                    next.push_back(found[j].pair);
                    enters.push_back(&found[j]);
                }
            }
            ++i, ++j;
        }
    }
    // Replaced before any hook runs, so touching() answers with the new state, and pairs that
    // takePairsOf() removes during a hook stay removed.
    pairs_ = std::move(next);

    deliverExits(exits);
    for (const Candidate* c : enters) {
        // An earlier callback in this loop may have destroyed either collider.
        Collider* a = c->pair.colliderA.get();
        Collider* b = c->pair.colliderB.get();
        if (!a || !b) continue;
        if (c->pair.trigger) {
            deliverTrigger(*a, *b, true);
            // Both are fetched again, because the hooks just run on a's side may have destroyed
            // one of them.
            if ((a = c->pair.colliderA.get()) && (b = c->pair.colliderB.get())) deliverTrigger(*b, *a, true);
        } else {
            // Built before a's hooks run, while a is known to exist and its body can still be
            // looked up.
            Collision forB = mirrored(c->forA, *a);
            deliverCollision(*a, c->forA);
            if (c->pair.colliderA && (b = c->pair.colliderB.get())) deliverCollision(*b, forB);
        }
    }
}

// Forgets each pair that involves this collider and returns the trigger pairs without sending
// anything, so the caller chooses when to pass them to deliverExits(). Solid pairs vanish without
// notice.
std::vector<ContactTracker::Exit> ContactTracker::takePairsOf(const ColliderProxy& p) {
    std::vector<Exit> exits;
    std::erase_if(pairs_, [&](const Pair& pair) {
        if (pair.a != p.id && pair.b != p.id) return false;
        if (pair.trigger) exits.push_back({pair.colliderA, pair.colliderB});
        return true;
    });
    return exits;
}

void ContactTracker::deliverExits(const std::vector<Exit>& exits) {
    for (const Exit& e : exits) {
        if (Collider* a = e.a.get(); a && e.b) deliverTrigger(*a, *e.b.get(), false);
        // Checked afresh, since the first delivery may have destroyed a collider; the second side
        // is told only if both still exist.
        if (Collider* b = e.b.get(); b && e.a) deliverTrigger(*b, *e.a.get(), false);
    }
}

// Counts solid pairs only, so a body that is merely inside a trigger is not touching. The answer
// dates from the last update(), less any pairs taken out since.
bool ContactTracker::touching(const BodyProxy& b) const {
    for (const Pair& p : pairs_)
        if (!p.trigger && (p.bodyA == b.id || p.bodyB == b.id)) return true;
    return false;
}

}  // namespace sky
