#pragma once
// The settings panel, one layout for the menu (built into its scene) and for the level
// HUD and free roam (the template "Menu/Setting Panel").
#include <vector>

#include "Node.h"

namespace gen {

// Fills `panel` (a full-screen layer) with the tabs and their controls and puts the
// SettingPanel component on it; `onClose` is what the back button does.
void buildSettingPanel(Node* panel, bool isMainMenu, const std::vector<json>& onClose);
json settingPanelTemplate();

inline constexpr const char* kSettingsBackground = "#101826ff";

}  // namespace gen
