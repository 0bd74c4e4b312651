#pragma once
// The water's surface animation: the material's "WaveSpeed" times "_WaveScale" times game
// time / 20, each part wrapped into 0..1, set as "_WaveOffset" (and as the main texture's
// offset, which the engine's shaders scroll by). Nothing without a renderer or material.
namespace sky {
class GameObject;
}

namespace stunts {

void scrollWaterSurface(sky::GameObject& water);

}  // namespace stunts
