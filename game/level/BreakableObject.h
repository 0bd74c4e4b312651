#pragma once
// A prop (a log, a crate) that shatters into physics fragments when the car hits it.
// In a mission course it is also a target: named by its place in the order ("0" for a
// prop that is not one), it counts like a ring. A prop whose first child is called "0"
// simply vanishes.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class AudioSource;
class Template;
class Transform;
}  // namespace sky

namespace stunts {

class LevelManager;

class BreakableObject : public sky::Component {
    SKY_TYPE(BreakableObject, sky::Component)

public:
    std::shared_ptr<sky::Template> fragments;  // the broken look; its child "fragments" holds the pieces
    float waitForRemoveCollider = 1.0f;
    float waitForRemoveRigid = 10.0f;
    float waitForDestroy = 2.0f;
    float explosiveForce = 350.0f;
    std::shared_ptr<sky::Template> breakParticles;
    bool mouseClickDestroy = false;
    sky::Ref<sky::Transform> fragmentd;
    bool broken = false;
    bool isTriggerd_ = false;
    sky::Ref<LevelManager> _LevelManager;
    sky::Ref<sky::AudioSource> _audio;

    void start() override;
    void onCollisionEnter(const sky::Collision& c) override;
    void onPointerDown() override;

    void triggerBreak();

private:
    void countTarget();
    sky::Routine shatter();
    sky::Routine removeColliders();
    sky::Routine freezePieces();
    sky::GameObject* pieces() const;
};

}  // namespace stunts
