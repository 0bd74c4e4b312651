#pragma once
// What the HUD reads from the car's stunt detector ("StuntDetect"): its current stunt
// text and running score. The detector is found by class name and read through its
// registered fields, so the spawner works with whichever detector the car carries.
#include <string>

namespace sky {
class Component;
class GameObject;
}  // namespace sky

namespace stunts::StuntReadout {

inline constexpr const char* kDetectorClass = "StuntDetect";

// The car's stunt detector, or nullptr when the car has none.
sky::Component* find(const sky::GameObject& car);
std::string stuntString(const sky::Component& detector);
float score(const sky::Component& detector);

}  // namespace stunts::StuntReadout
