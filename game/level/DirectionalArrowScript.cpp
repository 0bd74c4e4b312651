/*
 * Keeps the arrow pointed at the current ring. While an object tagged "LevelManager" exists,
 * update() takes its target from the object tagged "PickUp"; lateUpdate() then turns the arrow
 * part of the way there. CheckOnStatus() switches only the mesh, so a hidden arrow goes on
 * tracking.
 */
#include "game/level/DirectionalArrowScript.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace stunts {

SKY_REGISTER(DirectionalArrowScript) {
    t.field("Target", &DirectionalArrowScript::Target);
    t.field("damping", &DirectionalArrowScript::damping);
    t.method("CheckOnStatus", &DirectionalArrowScript::CheckOnStatus);
}

// No arrow is wanted in build index 3 (a career level); in free roam it serves the missions.
void DirectionalArrowScript::start() {
    if (sky::SceneManager::activeScene().buildIndex() == 3) gameObject().setActive(false);
    CheckOnStatus(false);
}

void DirectionalArrowScript::CheckOnStatus(bool status) {
    if (auto* mr = getComponentInChildren<sky::MeshRenderer>(true)) mr->setEnabled(status);
}

void DirectionalArrowScript::update() {
    if (!sky::GameObject::findWithTag("LevelManager")) return;
    // With nothing tagged, the last Target stays, including one set by LevelManager::NextRing().
    if (sky::GameObject* next = sky::GameObject::findWithTag("PickUp")) Target = &next->transform();
}

void DirectionalArrowScript::lateUpdate() {
    sky::Transform* t = Target.get();
    if (!t) return;
    glm::vec3 d = t->position() - transform().position();
    // A zero vector has no direction and would normalize to NaN.
    if (glm::length(d) < 1e-4f) return;
    glm::quat desired = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
    // At damping 4 and a 0.02 s frame this covers 0.08 of the remaining turn; the clamp stops a
    // long frame from overshooting.
    float f = std::clamp(sky::Time::deltaTime() * damping, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), desired, f));
}

}  // namespace stunts
