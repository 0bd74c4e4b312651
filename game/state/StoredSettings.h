#pragma once
// The player's stored settings as the settings panel and the scene start read them. A
// stored value out of range (a hand-edited or older store) reads as the nearest valid
// one, with a log line; it is rewritten only when the player changes that setting.
#include <string>

namespace sky {
class Light;
}

namespace stunts {

namespace StoredSettings {

// "Quality": 0 low, 1 medium, 2 high; `def` when missing.
int quality(int def = 0);
// "ShadowToggle", "FlipControl", "TrafficState", "Sound": 0 or 1.
int onOff(const std::string& key, int def);
// "MusicVolume", "SoundVolume": 0..1; NaN reads as `def`.
float volume(const std::string& key, float def);
// "GameMode": "Tilt", "Button" or "Steer"; empty when missing (nothing is highlighted),
// "Button" for any other text.
std::string gameMode();
bool isGameMode(const std::string& mode);

// Graphics: the engine's quality level and the reflection source for a stored quality.
void applyQuality(int quality);
// The scene's sun, "Directional light" or else "Directional Light"; nullptr when missing.
sky::Light* directionalLight();
void applyShadows(bool on);

inline constexpr int kQuality = 2;  // what the menu stores on a fresh install
inline constexpr float kMusicVolume = 0.7f;
inline constexpr float kSoundVolume = 1.0f;

}  // namespace StoredSettings

}  // namespace stunts
