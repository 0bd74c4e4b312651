#pragma once
// Creating and destroying objects at run time (the engine contract's instantiate, destroy,
// destroyImmediate and dontDestroyOnLoad).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace sky {

class GameObject;
class Object;
class Template;
class Transform;

// Copies of a template or of a live object tree. Fields and references are copied; a
// reference to an object inside the copied tree points at its copy. awake() and
// onEnable() of the copy have run when these return.
GameObject* instantiate(const Template& tpl, Transform* parent = nullptr);
GameObject* instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// A new empty object at the root of the active scene.
GameObject* createGameObject(std::string name);

// Destroyed at the end of the frame (or after delay seconds of scaled time).
void destroy(Object& target, float delay = 0.0f);
void destroyImmediate(Object& target);
void dontDestroyOnLoad(GameObject& object);

}  // namespace sky
