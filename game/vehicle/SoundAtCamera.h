#pragma once
// One-off sounds of the level screens (the click of a button, the finish applause): the
// clip resource is loaded by name and played once where the main camera is. A missing
// clip only costs the sound.
#include <string>

namespace stunts {

void playSoundAtCamera(const std::string& clipName);

}  // namespace stunts
