// Ray queries. Bullet's convex ray casts lose centimetres on large boxes (a level's ground
// is one), which makes wheels skip; boxes and spheres are therefore cast exactly here,
// and Bullet casts the other shapes.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky {
namespace {
// One of these is passed by reference through every cast of a query and overwritten only by a
// nearer hit. Starting at 2 lets the first real hit, at most 1, win.
struct RayHit {
    float fraction = 2;  // along from..to; above 1 is no hit
    btVector3 normal{0, 0, 0};
    int child = -1;
};

// Slab test in the box's own frame. A ray that starts inside does not hit it.
void castBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to, RayHit& best, int child) {
    btTransform inv = t.inverse();
    btVector3 a = inv * from, b = inv * to, d = b - a;
    btVector3 h = box.getHalfExtentsWithMargin();
    // enter keeps the latest entry into a slab and exit the earliest way out; the box is hit while
    // enter stays at or below exit. With half size 1, start -5 and travel 10, one axis gives 0.4
    // and 0.6, so the face at -1 is met at 0.4 with sign -1.
    float enter = 0, exit = 1;
    int axis = -1;
    float sign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i]) > h[i]) inside = false;
        // A ray parallel to this slab would divide by almost zero. It misses if it starts outside
        // the slab; otherwise the axis sets no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(a[i]) > h[i]) return;
            continue;
        }
        float t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        float s = -1;
        // Travelling down the axis meets the far face first, so the times swap and the normal
        // points to the positive side.
        if (t0 > t1) std::swap(t0, t1), s = 1;
        if (t0 > enter) enter = t0, axis = i, sign = s;
        exit = std::min(exit, t1);
        if (enter > exit) return;
    }
    if (inside || axis < 0 || enter >= best.fraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    // A normal is a direction, so only the rotation applies, not the box's position.
    best = {enter, t.getBasis() * n, child};
}

void castSphere(float radius, const btTransform& t, const btVector3& from, const btVector3& to, RayHit& best, int child) {
    btVector3 c = t.getOrigin(), d = to - from, m = from - c;
    // Solves a*f*f + 2*bq*f + cq = 0 for the fraction f. Radius 1 at the origin with a ray from -5
    // to 5 gives a = 100, bq = -50, cq = 24, disc = 100 and f = (50 - 10) / 100 = 0.4, which is
    // the point -1.
    float a = d.dot(d), bq = m.dot(d), cq = m.dot(m) - radius * radius;
    if (cq <= 0 || a <= 0) return;  // starts inside
    float disc = bq * bq - a * cq;
    if (disc < 0) return;
    // The smaller root is where the ray enters; the larger one is where it leaves.
    float f = (-bq - std::sqrt(disc)) / a;
    if (f < 0 || f > 1 || f >= best.fraction) return;
    best = {f, (from + d * f - c).normalized(), child};
}

void castShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t, const btVector3& from,
               const btVector3& to, RayHit& best, int child) {
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: castBox(*static_cast<const btBoxShape*>(shape), t, from, to, best, child); return;
        case SPHERE_SHAPE_PROXYTYPE:
            castSphere(static_cast<const btSphereShape*>(shape)->getRadius(), t, from, to, best, child);
            return;
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCompoundShape*>(shape);
            // Children share best, so the nearest one wins, and its index lets raycast find the
            // collider it belongs to.
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                castShape(o, c->getChildShape(i), t * c->getChildTransform(i), from, to, best, i);
            return;
        }
        case EMPTY_SHAPE_PROXYTYPE: return;
        default: break;
    }
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // Starting from the best hit so far lets Bullet drop anything farther. The cap at 1 is for the
    // initial 2, which lies beyond the ray's end.
    cb.m_closestHitFraction = best.fraction < 1 ? best.fraction : 1;
    btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(o), shape, t, cb);
    if (cb.hasHit() && cb.m_closestHitFraction < best.fraction) best = {cb.m_closestHitFraction, cb.m_hitNormalWorld.normalized(), child};
}

// The broadphase hands over every object whose box the ray crosses.
struct Candidates : btBroadphaseRayCallback {
    Candidates(const btVector3& from, const btVector3& to) {
        // The broadphase reads these fields while walking its tree, so they must be filled before
        // rayTest. The two points must differ, or there is no direction to normalize.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> found;
};
}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           const QueryOptions& options) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. On every false return hit is left
    // untouched.
    if (!(len > 1e-9f) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    // Colliders moved or added since the last step must be mirrored into Bullet first, or the ray
    // would test old places.
    sync();
    // An end point is needed: "unbounded" is far beyond any level.
    float distance = std::min(maxDistance, 1.0e6f);
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    const BodyProxy* ignored = options.ignoreBody ? bodyProxy(*options.ignoreBody) : nullptr;

    Candidates candidates(from, to);
    broadphase_->rayTest(from, to, candidates);
    RayHit best;
    const btCollisionObject* bestObject = nullptr;
    for (const btCollisionObject* o : candidates.found) {
        auto kind = (ProxyKind)o->getUserIndex();
        bool trigger = kind == ProxyKind::StaticTrigger || kind == ProxyKind::BodyTrigger;
        if (trigger && !options.hitTriggers) continue;
        if (!options.hitBodies && kind != ProxyKind::Static && kind != ProxyKind::StaticTrigger) continue;
        // A body's own object points to its BodyProxy, but a trigger on it points to a
        // ColliderProxy, so the trigger is matched through its body.
        if (ignored && (o->getUserPointer() == ignored ||
                        (kind == ProxyKind::BodyTrigger && static_cast<const ColliderProxy*>(o->getUserPointer())->body == ignored)))
            continue;
        // castShape returns nothing; a smaller fraction is the sign that this object gave the new
        // nearest hit. On a tie the earlier object stays.
        float before = best.fraction;
        castShape(o, o->getCollisionShape(), o->getWorldTransform(), from, to, best, -1);
        if (best.fraction < before) bestObject = o;
    }
    if (!bestObject || best.fraction > 1) return false;
    ColliderProxy* p = colliderOf(bestObject, best.child);
    if (!p) return false;
    hit.point = toGlm(from + (to - from) * best.fraction);
    hit.normal = glm::normalize(toGlm(best.normal));
    // The direction was normalized, so the fraction scales straight to world units: 0.25 of a 20
    // unit ray is 5, whatever the length of the direction passed in.
    hit.distance = best.fraction * distance;
    hit.collider = p->collider;
    return true;
}

}  // namespace sky
