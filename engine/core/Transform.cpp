/*
 * Stores each transform's local position, rotation and scale and works out world values by walking
 * up the parents on every call, with no cached matrices. Setters end in touched, which takes a new
 * number from a global counter and queues the transform if something watched lies at or below it;
 * takeMovedWatched later drains that queue. A drawn pose is a separate shift laid over the world
 * pose, used only by the render functions, so drawing can differ from the logical position without
 * counting as a move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace sky {
namespace {
// Moves and drawn-pose changes draw from the same counter, so a later change always has the larger
// number.
uint64_t gGlobalVersion = 1;
std::vector<Transform*> gMovedWatched;  // tops of touched subtrees that hold a watched transform
int gRenderPoses = 0;                   // transforms holding a drawn pose

// Maps to 0..360 with 360 left out: -30 becomes 330. A tiny negative such as -1e-6 would round to
// 360 after the addition, so values within 1e-4 of a full turn become 0.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

SKY_REGISTER(Transform) {}

// Rotations compose as Z, then X, then Y (q = qy * qx * qz).
glm::quat quatFromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Inverts quatFromEuler by reading the matrix of qy * qx * qz, where row 1, column 2 holds
// -sin(x). Angles come back in 0..360, so an x of -30 returns as 330.
glm::vec3 eulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column first; this lets the formulas below use row, column.
    auto R = [&](int row, int col) { return m[col][row]; };
    float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and only their
        // combination can be recovered. It all goes into y: (90, 30, 10) returns as about (90, 20,
        // 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

uint64_t Transform::globalVersion() { return gGlobalVersion; }
void Transform::touched() {
    version_ = ++gGlobalVersion;
    // Queued at most once between two drains; movedSlot_ is the index in the queue, or -1 when not
    // queued.
    if (watchedBelow_ > 0 && movedSlot_ < 0) {
        movedSlot_ = (int)gMovedWatched.size();
        gMovedWatched.push_back(this);
    }
}

Transform::~Transform() {
    if (renderPoseBase_ != 0) --gRenderPoses;
    // The slot is emptied, not erased, because the other queued transforms hold their own indices
    // into the list.
    if (movedSlot_ >= 0 && movedSlot_ < (int)gMovedWatched.size() && gMovedWatched[movedSlot_] == this)
        gMovedWatched[movedSlot_] = nullptr;
}

// The count includes the transform itself, so one test of watchedBelow_ tells whether a whole
// subtree can be skipped.
void Transform::addWatchedBelow(int delta) {
    for (GameObject* g = &gameObject(); g; g = g->parent()) g->transform().watchedBelow_ += delta;
}

// Watches are counted: only the first watch and the last unwatch change the counts up the chain.
void Transform::watch() {
    if (watchCount_++ == 0) addWatchedBelow(1);
    if (movedSlot_ < 0) {  // the mirror's first sync
        movedSlot_ = (int)gMovedWatched.size();
        gMovedWatched.push_back(this);
    }
}

void Transform::unwatch() {
    if (watchCount_ > 0 && --watchCount_ == 0) addWatchedBelow(-1);
}

void Transform::collectWatched(std::vector<Transform*>& out) {
    if (watchCount_ > 0) out.push_back(this);
    GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        Transform& c = g.child(i)->transform();
        if (c.watchedBelow_ > 0) c.collectWatched(out);
    }
}

// Hands over the watched transforms under each queued top and empties the queue. If a transform
// and its parent were both queued, those at or below the lower one are added twice, so the caller
// must accept duplicates.
void Transform::takeMovedWatched(std::vector<Transform*>& out) {
    auto moved = std::move(gMovedWatched);
    gMovedWatched.clear();
    for (Transform* t : moved)
        if (t) {
            t->movedSlot_ = -1;
            t->collectWatched(out);
        }
}

// Versions come from one rising counter, so the largest along the chain changes whenever
// this transform or any transform above it is touched.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const GameObject* g = gameObject().parent(); g; g = g->parent()) v = std::max(v, g->transform().version_);
    return v;
}

// Stores the world-space shift that carries the current pose to the drawn one, which also carries
// the children along. With equal rotation, a transform at (1,0,0) drawn at (1.5,0,0) gets the
// shift (0.5,0,0), and a child at (3,0,0) is drawn at (3.5,0,0).
void Transform::setRenderPose(const glm::vec3& p, const glm::quat& r) {
    if (renderPoseBase_ == 0) ++gRenderPoses;
    renderShiftRotation_ = glm::normalize(r * glm::inverse(rotation()));
    renderShift_ = p - renderShiftRotation_ * position();
    // The pose holds only while version_ stays the same, so a later touch of this transform drops
    // it. That is why the change is marked in renderStamp_ and not through touched.
    renderPoseBase_ = version_;
    renderStamp_ = ++gGlobalVersion;
}

void Transform::clearRenderPose() {
    if (renderPoseBase_ == 0) return;
    --gRenderPoses;
    renderPoseBase_ = 0;
    renderStamp_ = ++gGlobalVersion;
}

// The nearest transform on the chain up whose drawn pose still holds.
const Transform* Transform::renderShiftAbove() const {
    // Saves the walk up the chain when no transform holds a pose.
    if (gRenderPoses == 0) return nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (t->renderPoseBase_ != 0 && t->renderPoseBase_ == t->version_) return t;
    return nullptr;
}

glm::mat4 Transform::renderMatrix() const {
    const Transform* s = renderShiftAbove();
    if (!s) return localToWorldMatrix();
    return glm::translate(glm::mat4(1.0f), s->renderShift_) * glm::mat4_cast(s->renderShiftRotation_) *
           localToWorldMatrix();
}

glm::vec3 Transform::renderPosition() const {
    const Transform* s = renderShiftAbove();
    return s ? s->renderShiftRotation_ * position() + s->renderShift_ : position();
}

glm::quat Transform::renderRotation() const {
    const Transform* s = renderShiftAbove();
    return s ? glm::normalize(s->renderShiftRotation_ * rotation()) : rotation();
}

// Also counts renderStamp_, so setting or clearing a drawn pose changes this number while
// version() stays the same.
uint64_t Transform::renderVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent()) v = std::max({v, t->version_, t->renderStamp_});
    return v;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    GameObject& g = gameObject();
    if (newParent == parent()) return;
    for (Transform* t = newParent; t; t = t->parent())
        if (t == this) {
            Log::error("cannot parent " + g.path() + " under its own child");
            return;
        }
    Scene* scene = g.scene();
    if (!g.parent() && !scene) return;  // not placed yet
    // World values must be read before the move, as they depend on the old parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    bool was = g.activeInHierarchy();
    // The object is owned by this pointer between the two lists, so g stays valid throughout.
    std::unique_ptr<GameObject> owned = g.parent() ? g.parent()->releaseChild(&g) : scene->releaseRoot(&g);
    if (newParent) newParent->gameObject().adoptChild(std::move(owned));
    else scene->adoptRoot(std::move(owned));
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        // Divides the old world scale by the new parent's: 4 under a parent of 2 becomes a local
        // 2. An axis where the parent's scale is 0 cannot be divided and keeps the old world
        // number.
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // Needed when the local values are kept: none of the setters ran, yet the world pose changed
    // with the parent.
    touched();
    // activeInHierarchy can change with the parent, so the tree is switched only if the move
    // altered it.
    bool now = g.activeInHierarchy();
    if (was != now) {
        if (now) World::activateTree(g);
        else World::deactivateTree(g);
    }
}

size_t Transform::childCount() const { return gameObject().childCount(); }
Transform* Transform::getChild(size_t i) const {
    GameObject* c = gameObject().child(i);
    return c ? &c->transform() : nullptr;
}
Transform* Transform::find(std::string_view path) const {
    GameObject* c = gameObject().findChild(path);
    return c ? &c->transform() : nullptr;
}
Transform& Transform::root() { return gameObject().root()->transform(); }
int Transform::siblingIndex() const { return gameObject().siblingIndex(); }

// The index applies to the list after this object has been taken out. The world pose does not
// change, so touched is not called.
void Transform::setSiblingIndex(int index) {
    GameObject& g = gameObject();
    if (GameObject* p = g.parent()) {
        auto owned = p->releaseChild(&g);
        p->adoptChild(std::move(owned), index);
    } else if (Scene* s = g.scene()) {
        auto owned = s->releaseRoot(&g);
        s->adoptRoot(std::move(owned), index);
    }
}

void Transform::setLocalPosition(const glm::vec3& p) { localPosition_ = p, touched(); }
void Transform::setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q), touched(); }
void Transform::setLocalScale(const glm::vec3& s) { localScale_ = s, touched(); }
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

// Scale is applied first, then rotation, then translation, then the parent's matrix. The whole
// chain is multiplied on each call, so keep the result when converting many points.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    if (Transform* p = parent()) return p->localToWorldMatrix() * m;
    return m;
}
// Needs a non-zero scale on every axis up the chain, since a flattened matrix has no inverse.
// setPosition relies on this for the parent.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
    return localPosition_;
}
glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}
glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
// Multiplies the scales axis by axis and ignores rotations between levels. Under a parent of
// (2,1,1), a child turned 90 degrees about z still reports (2,1,1), though its own x axis now lies
// along the parent's unstretched y.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const glm::vec3& w) {
    if (Transform* p = parent()) localPosition_ = glm::vec3(p->worldToLocalMatrix() * glm::vec4(w, 1.0f));
    else localPosition_ = w;
    touched();
}
void Transform::setRotation(const glm::quat& w) {
    if (Transform* p = parent()) localRotation_ = glm::normalize(glm::inverse(p->rotation()) * w);
    else localRotation_ = glm::normalize(w);
    touched();
}
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

glm::vec3 Transform::transformPoint(const glm::vec3& l) const { return glm::vec3(localToWorldMatrix() * glm::vec4(l, 1)); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& w) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(w, 1));
}
// Uses rotation only, so length is kept, whereas transformPoint also applies scale and position.
glm::vec3 Transform::transformDirection(const glm::vec3& l) const { return rotation() * l; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& w) const { return glm::inverse(rotation()) * w; }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// A local move follows the transform's axes but is measured in world units: (0,0,1) moves it by 1
// even at scale 2.
void Transform::translate(const glm::vec3& d, bool worldSpace) {
    setPosition(position() + (worldSpace ? d : transformDirection(d)));
}
void Transform::rotate(const glm::vec3& e, bool worldSpace) {
    glm::quat q = quatFromEuler(e);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) setRotation(q * rotation());
    else setLocalRotation(localRotation_ * q);
}
void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    // A target at this position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    glm::vec3 u = up;
    // Within about 0.8 degrees of up, or of its opposite, the two vectors cannot fix a sideways
    // axis. Looking straight up with up = (0,1,0) therefore uses z as the up vector.
    if (std::abs(glm::dot(glm::normalize(dir), glm::normalize(up))) > 0.9999f) u = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(glm::normalize(dir), u));
}

}  // namespace sky
