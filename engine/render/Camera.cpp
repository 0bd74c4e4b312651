/*
 * Turns a camera's settings and placement into matrices, and converts points and rays between
 * world, viewport and pixel space. Enabled cameras sit in one shared list, filled by onEnable and
 * emptied by onDisable, which main and allCameras read. World points pass through the view and
 * then the projection matrix, and picking runs the inverse of the same product. render hands the
 * camera to the render system, or just records a clear colour on the target when nothing can draw.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

SKY_ENUM(sky::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing")

namespace sky {
namespace {
// A function-local static is built on first use, so the list exists whenever the first camera asks
// for it.
LiveList<Camera>& cameras() {
    static LiveList<Camera> l;
    return l;
}
uint64_t gEnableCounter = 0;
}  // namespace

SKY_REGISTER(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("depth", &Camera::depth);
    t.field("orthographic", &Camera::orthographic);
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("rect", &Camera::rect);
    t.field("targetTexture", &Camera::targetTexture);
    t.method("Render", &Camera::render);
}

void Camera::onEnable() {
    enableOrder_ = ++gEnableCounter;
    cameras().add(this);
}
void Camera::onDisable() { cameras().remove(this); }

Camera* Camera::main() {
    for (Camera* c : cameras().items())
        if (c->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = cameras().items();
    // Sorts a copy, so the shared list keeps its order, and the stable sort leaves cameras of
    // equal depth in that order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width() : Screen::width();
    // At least one pixel, so aspect() cannot divide by zero. A rect width of 0.5 on a 1920 target
    // gives 960.
    return std::max(1, (int)std::lround(w * std::clamp(rect.z, 0.0f, 1.0f)));
}
int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, (int)std::lround(h * std::clamp(rect.w, 0.0f, 1.0f)));
}
float Camera::aspect() const { return (float)pixelWidth() / (float)pixelHeight(); }

glm::mat4 Camera::viewMatrix() const {
    // The inverse of the camera's rigid placement (scale ignored); camera space keeps the
    // world's convention: x right, y up, z forward. A camera on a car moves with the car as drawn.
    const Transform& t = transform();
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.renderPosition()) * glm::mat4_cast(t.renderRotation());
    return glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, as equal planes would make the depth terms divide
    // by zero.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), n, f);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is the distance along the view axis, so a point level with the camera
    // would divide by zero. The returned z stays negative for points behind the camera.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = worldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

ViewRay Camera::viewportPointToRay(const glm::vec2& vp) const {
    glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    glm::vec2 ndc = vp * 2.0f - 1.0f;
    // Unprojects the pixel at the near plane (-1) and far plane (1). The ray therefore starts on
    // the near plane, not at the camera.
    glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

ViewRay Camera::screenPointToRay(const glm::vec2& s) const {
    return viewportPointToRay({s.x / pixelWidth(), s.y / pixelHeight()});
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& s) const {
    // s.z is a distance along the view axis, not along the ray.
    ViewRay r = screenPointToRay({s.x, s.y});
    glm::vec3 forward = transform().forward();
    // The origin already lies on the near plane, so that distance comes off: with near 0.3, a
    // depth of 10 moves 9.7 forward.
    if (orthographic) return r.origin + forward * (s.z - nearClipPlane);
    // Dividing by the cosine turns depth into length along the ray: at 0.8, a depth of 10 needs
    // 12.5.
    return transform().position() + r.direction * (s.z / std::max(glm::dot(r.direction, forward), 1e-6f));
}

Color Camera::effectiveClearColor() const {
    // Only a gradient sky supplies its own colour; a missing sky or one of another kind falls
    // through to the background colour.
    if (clearFlags == CameraClearFlags::Skybox)
        if (auto sky = RenderSettings::skybox(); sky && sky->shaderKind() == ShaderKind::SkyboxGradient)
            return sky->getColor("_HorizonColor");
    return backgroundColor;
}

void Camera::render() {
    if (RenderSystem* rs = RenderSystem::instance(); rs && rs->canDraw()) {
        rs->renderCameraNow(*this);
        return;
    }
    if (targetTexture) targetTexture->markRendered(effectiveClearColor());
}

}  // namespace sky
