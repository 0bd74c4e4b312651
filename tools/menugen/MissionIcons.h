#pragma once
// The pictures of the free-roam mission types, shown on the marker popup's thumbnail and
// beside the result popups' targets: white shapes on clear ground, one per type.
#include "Output.h"

namespace gen {

// Writes resources/Menu/Mission <Type>.png for every mission type.
void addMissionIcons(Output& out);

}  // namespace gen
