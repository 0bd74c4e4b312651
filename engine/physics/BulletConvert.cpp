/*
 * Copies values between glm and Bullet component by component, with no change of axes, sign or
 * units.
 */
#include "engine/physics/BulletConvert.h"

#include <LinearMath/btTransform.h>

namespace sky {

btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first while Bullet's takes it last.
glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace sky
