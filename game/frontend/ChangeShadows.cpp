#include "game/frontend/ChangeShadows.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/render/CubeMap.h"
#include "game/state/StoredSettings.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(ChangeShadows) {
    t.field("mainMenu", &ChangeShadows::mainMenu);
    t.field("musicSource", &ChangeShadows::musicSource);
    t.field("cube_Map", &ChangeShadows::cube_Map);
    t.method("ShadowChangeOn", &ChangeShadows::ShadowChangeOn);
    t.method("ShadowChangeOff", &ChangeShadows::ShadowChangeOff);
}

void ChangeShadows::start() {
    musicSource = getComponent<sky::AudioSource>();
    cube_Map = sky::Resources::load<sky::CubeMap>("HDRStudioCubeMap");
    // The first-time level runs before the menu has stored a quality: it gets the same
    // high quality the menu then stores.
    StoredSettings::applyQuality(StoredSettings::quality(StoredSettings::kQuality));
    // Shown, not stored: a bad stored value stays until the player changes it.
    StoredSettings::applyShadows(StoredSettings::onOff("ShadowToggle", 1) == 1);
    if (sky::AudioSource* m = musicSource.get())
        m->volume = StoredSettings::volume("MusicVolume", StoredSettings::kMusicVolume);
    sky::AudioListener::setVolume(StoredSettings::volume("SoundVolume", StoredSettings::kSoundVolume));
}

void ChangeShadows::ShadowChangeOn() {
    StoredSettings::applyShadows(true);
    Prefs::setInt("ShadowToggle", 1);
}

void ChangeShadows::ShadowChangeOff() {
    StoredSettings::applyShadows(false);
    Prefs::setInt("ShadowToggle", 0);
}

}  // namespace stunts
