#pragma once
// A view of the scene. It looks along its object's +Z with +Y up (+X appears on the
// right). Every enabled camera draws each frame, lowest depth first, into its target
// texture or the screen (its rect is the part of the screen it covers, 0..1).
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sky {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A ray through the scene from a camera (screen picking).
struct ViewRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
};

class Camera : public Component {
    SKY_TYPE(Camera, Component)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 rect{0, 0, 1, 1};  // x, y, width, height as parts of the target
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, lowest depth first (ties: the order they were enabled).
    static std::vector<Camera*> allCameras();

    // Size of what it draws into, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 viewMatrix() const;        // world -> camera (x right, y up, z forward)
    glm::mat4 projectionMatrix() const;  // camera -> clip (depth -1..1)
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // Screen points are pixels from the bottom-left of the target; z is the distance in
    // front of the camera. Viewport points use 0..1 instead of pixels.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    ViewRay screenPointToRay(const glm::vec2& screen) const;
    ViewRay viewportPointToRay(const glm::vec2& viewport) const;

    // Draws this camera now, into its target texture (screenshots). Headless: only the
    // target's clear colour is recorded.
    void render();

    // The colour the camera clears to: the sky's horizon or the background colour.
    Color effectiveClearColor() const;

    void onEnable() override;
    void onDisable() override;

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace sky
