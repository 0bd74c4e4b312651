/*
 * Lists each output file with the function that makes it; the tool writes them in this order, and
 * the loop flag changes just its printed line, so a seamless repeat depends on the recipe itself.
 */
#include "Sounds.h"

namespace soundgen {

const std::vector<SoundRecipe>& allSounds() {
    static const std::vector<SoundRecipe> sounds = {
        {"click4.wav", false, click},
        {"ring_chime.wav", false, ringChime},
        {"coin.wav", false, coin},
        {"crowd_applause.wav", false, crowdApplause},
        {"engine_start.wav", false, engineStart},
        {"engine_loop.wav", true, engineLoop},
        {"crash.wav", false, crash},
        {"tyre_screech.wav", true, tyreScreech},
        {"boost.wav", false, boost},
        {"glass_break.wav", false, glassBreak},
        {"wheel_roll.wav", true, wheelRoll},
        {"menu_music.wav", true, menuMusic},
    };
    return sounds;
}

}  // namespace soundgen
