/*
 * Plays a named clip once at the main camera's position, so that it sounds close to the listener's
 * view.
 */
#include "game/vehicle/SoundAtCamera.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace stunts {

void playSoundAtCamera(const std::string& clipName) {
    auto clip = sky::Resources::load<sky::AudioClip>(clipName);
    if (!clip) return;  // Resources has logged what is missing
    sky::Camera* cam = sky::Camera::main();
    // Without a main camera the clip plays at the world origin.
    glm::vec3 at = cam ? cam->transform().position() : glm::vec3(0.0f);
    sky::AudioSource::playClipAtPoint(clip, at);
}

}  // namespace stunts
