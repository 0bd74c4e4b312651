#pragma once
// One car of the showroom, as set on the scene (CarSelection::vehicleModel; the index in
// that list is the car index stored as "CarSelected").
#include <string>

#include "engine/core/Ref.h"

namespace sky {
class GameObject;
template <class R>
class RecordBuilder;
}  // namespace sky

namespace stunts {

struct Vehicle {
    sky::Ref<sky::GameObject> vehicle;  // the model shown
    int vehiclePrice = 0;               // in the car's currency
    float vehicleSpeed = 0.0f;          // bar fills, 0 to 1
    float vehicleWeight = 0.0f;
    float vehicleGrip = 0.0f;
    float vehicleTurbo = 0.0f;
    std::string type;                   // "Coin" (paid from "Coins") or "gems" (paid from "Gems")
    sky::Ref<sky::GameObject> camPos;   // camera anchor; not read

    static void reflect(sky::RecordBuilder<Vehicle>& r);

    // The store key of the car's currency: "Coins", "Gems", or empty for any other type.
    std::string currencyKey() const;
};

}  // namespace stunts
