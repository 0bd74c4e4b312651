#pragma once
// Where sounds are heard from: the position and facing of its object (the camera, or in
// a level the player's car). With several, the one enabled last hears. The global volume
// and pause belong to the listener as the settings panel sees it.
#include "engine/core/Component.h"

namespace sky {

class AudioListener : public Component {
    SKY_TYPE(AudioListener, Component)
public:
    static float volume() { return volume_; }
    static void setVolume(float volume);  // clamped to 0..1; applies to what plays at once
    static bool paused() { return paused_; }
    static void setPaused(bool paused);   // holds every sound where it is
    static void resetGlobals();           // volume 1, not paused (a fresh engine)

    void onEnable() override;
    void onDisable() override;

private:
    static inline float volume_ = 1.0f;
    static inline bool paused_ = false;
};

}  // namespace sky
