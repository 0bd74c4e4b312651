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
inline double timeOf(size_t sample) { return (double)sample / kRate; }

// Interface and pickups (UiSounds.cpp).
Buffer click();
Buffer ringChime();
Buffer coin();
Buffer crowdApplause();
// The car (CarSounds.cpp).
Buffer engineLoop();
Buffer engineStart();
Buffer crash();
Buffer tyreScreech();
Buffer boost();
Buffer glassBreak();
Buffer wheelRoll();
// The menu (MenuMusic.cpp).
Buffer menuMusic();

}  // namespace soundgen
