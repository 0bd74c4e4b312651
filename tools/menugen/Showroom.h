#pragma once
// The menu's 3D set: the camera rig at the menu pose, the light, the showroom with its
// turntable and the display cars, and the resources they use (materials, car models and
// one display template per car).
#include <string>
#include <vector>

#include "Node.h"
#include "Output.h"

namespace gen {

struct ShowroomCar {
    std::string name;
    int price;
    std::string currency;  // "Coin" or "gems"
    double speed, weight, grip, turbo;
    std::string paint;
    int style;
};

const std::vector<ShowroomCar>& showroomCars();

void addShowroomResources(Output& out);

struct Showroom {
    Node* rig = nullptr;          // carries MouseOrbit; its child is the main camera
    Node* orbitTarget = nullptr;
    std::vector<Node*> cars;      // the display cars, index = car index
};

// Adds the 3D objects as scene roots.
Showroom buildShowroom(std::vector<std::unique_ptr<Node>>& roots);

inline constexpr const char* kMenuSky = "Menu/Menu Sky";

}  // namespace gen
