#pragma once
// What the speed effects read from the level HUD (whose spawner and touch controls sit in
// a folder after this one): the speed the speedometer shows, and whether the player holds
// the boost button. VehicleMenu and MobileInput implement these.
namespace stunts {

class ShownSpeed {
public:
    virtual ~ShownSpeed() = default;
    virtual float shownSpeedMph() const = 0;
};

class BoostRequest {
public:
    virtual ~BoostRequest() = default;
    virtual bool boostHeld() const = 0;
};

}  // namespace stunts
