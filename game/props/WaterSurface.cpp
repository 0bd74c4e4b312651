/*
 * Scrolls a water material from the game clock alone, so nothing is carried over between frames.
 */
#include "game/props/WaterSurface.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace stunts {

void scrollWaterSurface(sky::GameObject& water) {
    auto* r = water.getComponent<sky::MeshRenderer>();
    sky::Material* m = r ? r->sharedMaterial.get() : nullptr;
    if (!m) return;
    glm::vec4 offset = m->getVector("WaveSpeed") * (m->getFloat("_WaveScale") * (float)(sky::Time::time() / 20.0));
    // Subtracting the floor also wraps negative speeds forward: 2.25 becomes 0.25, and -0.25
    // becomes 0.75.
    for (int i = 0; i < 4; ++i) offset[i] -= std::floor(offset[i]);
    m->setVector("_WaveOffset", offset);
    m->setMainTextureOffset({offset.x, offset.y});
}

}  // namespace stunts
