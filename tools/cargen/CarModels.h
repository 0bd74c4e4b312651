#pragma once
// The car models from their description (assets/models/cars.json): per car the body
// (shell, cabin and glass, bumpers, spoiler: one mesh in the paint material), its lamps
// (drawn unlit, so they glow) and the showroom's still model "CarN Showroom" (body, lamps
// and wheels resting on the floor, in one mesh);
// for every car the tyre and the rim with its spokes, at unit size (1 wide, 1 across).
#include <map>
#include <stdexcept>
#include <string>

namespace cargen {

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// File path (relative to the resources folder) to its text. Throws DescriptionError,
// naming the entry and the key, for a broken description.
std::map<std::string, std::string> buildCarModels(const std::string& descriptionText);

}  // namespace cargen
