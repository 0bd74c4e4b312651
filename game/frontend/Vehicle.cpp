/*
 * Exposes the showroom car's fields by name and maps its type to the currency it is paid in.
 */
#include "game/frontend/Vehicle.h"

#include "engine/core/Reflect.h"

namespace stunts {

void Vehicle::reflect(sky::RecordBuilder<Vehicle>& r) {
    r.field("vehicle", &Vehicle::vehicle);
    r.field("vehiclePrice", &Vehicle::vehiclePrice);
    r.field("vehicleSpeed", &Vehicle::vehicleSpeed);
    r.field("vehicleWeight", &Vehicle::vehicleWeight);
    r.field("vehicleGrip", &Vehicle::vehicleGrip);
    r.field("vehicleTurbo", &Vehicle::vehicleTurbo);
    r.field("type", &Vehicle::type);
    r.field("camPos", &Vehicle::camPos);
}

// The match is exact: "Coin" gives "Coins", while "coin" gives an empty key, which callers must
// handle.
std::string Vehicle::currencyKey() const {
    if (type == "Coin") return "Coins";
    if (type == "gems") return "Gems";
    return {};
}

}  // namespace stunts
