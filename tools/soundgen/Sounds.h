#pragma once
// The game's sounds, one recipe each. Loops end where they begin, so they repeat
// without a click.
#include <vector>

#include "Synth.h"

namespace soundgen {

struct SoundRecipe {
    const char* file;   // under assets/sounds/
    bool loop;
    Buffer (*make)();
};

const std::vector<SoundRecipe>& allSounds();

constexpr int kRate = 22050;

}  // namespace soundgen
