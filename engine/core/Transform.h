#pragma once
// Position, rotation and scale of a game object relative to its parent. Rotation is a
// quaternion; Euler angles are degrees, reported in 0..360 (order: Z, then X, then Y,
// as the game's content was authored).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace sky {

class Transform : public Component {
    SKY_TYPE(Transform, Component)
public:
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* getChild(size_t index) const;
    Transform* find(std::string_view path) const;
    Transform& root();
    int siblingIndex() const;
    void setSiblingIndex(int index);

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 forward() const;  // +Z
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped whenever this transform or one above it is moved by code, so systems that
    // mirror it (physics bodies, the renderer) know to sync.
    uint64_t version() const;
    static uint64_t globalVersion();

    // The pose drawn: a moving body is shown between its last two physics steps while
    // gameplay reads the simulated pose above. The physics layer sets a body's drawn pose
    // once a frame; it lapses as soon as code moves the transform. Drawing and cameras
    // read these; without a drawn pose above they equal the simulated ones.
    void setRenderPose(const glm::vec3& worldPosition, const glm::quat& worldRotation);
    void clearRenderPose();
    glm::mat4 renderMatrix() const;
    glm::vec3 renderPosition() const;
    glm::quat renderRotation() const;
    // Like version(), and also bumped whenever a drawn pose on or above it changes.
    uint64_t renderVersion() const;

    // Watching, for mirrors of transforms that rarely move (static colliders): a watched
    // transform is listed whenever it or one above it is touched, so the mirror visits only
    // those instead of checking every watched one. Counted: several mirrors may watch one.
    void watch();
    void unwatch();
    // Every watched transform touched (or first watched) since the last call; may repeat one.
    static void takeMovedWatched(std::vector<Transform*>& out);

    ~Transform() override;

private:
    friend class GameObject;
    void touched();
    void addWatchedBelow(int delta);  // along the chain to the root
    void collectWatched(std::vector<Transform*>& out);
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    uint64_t version_ = 0;
    int watchCount_ = 0;    // mirrors watching this transform
    int watchedBelow_ = 0;  // watches on it and on everything below it
    int movedSlot_ = -1;    // its slot in the list of touched watched subtrees
    // Drawn pose as a rigid move of the simulated one: drawn = shiftRotation * simulated + shift.
    const Transform* renderShiftAbove() const;
    glm::vec3 renderShift_{0.0f};
    glm::quat renderShiftRotation_{1, 0, 0, 0};
    uint64_t renderPoseBase_ = 0;   // version_ the drawn pose was set against; 0: none
    uint64_t renderStamp_ = 0;
};

// Euler helpers (degrees; results wrapped into 0..360).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace sky
