#pragma once
// Conversions between our glm values and Bullet's, for the physics and vehicle sources.
// Bullet's classes are only declared here; the sources that convert include Bullet.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btVector3;
class btQuaternion;
class btTransform;

namespace sky {

btVector3 toBt(const glm::vec3& v);
btQuaternion toBt(const glm::quat& q);
btTransform toBt(const glm::vec3& position, const glm::quat& rotation);
glm::vec3 toGlm(const btVector3& v);
glm::quat toGlm(const btQuaternion& q);

}  // namespace sky
