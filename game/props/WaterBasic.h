#pragma once
// A body of water: a trigger volume that catches a car driving or falling in, stops it,
// and one second later puts it back on land at the nearest of its reset points, turned as
// that point. The same component scrolls the water surface.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class WaterBasic : public sky::Component {
    SKY_TYPE(WaterBasic, sky::Component)

public:
    static constexpr float kResetDelay = 1.0f;

    std::vector<sky::Ref<sky::Transform>> spawnPos;  // reset points (at least one)
    sky::Ref<sky::GameObject> car_;                  // the car caught last
    float distance = 0;
    int index = 0;                                   // the reset point chosen last
    bool isTriggered = false;                        // a car is waiting to be put back
    // Above 0: the catch volume is in the physics world only while the car is within this
    // many metres of it (a lake the size of a town need not take part in every step).
    float wakeDistance = 0;

    void update() override;
    void onTriggerEnter(sky::Collider& other) override;

    // The nearest reset point to `from`; among equally near ones the one listed later.
    int nearestPoint(const glm::vec3& from) const;

private:
    sky::Routine putBack(sky::Ref<sky::GameObject> car, int chosen);
    // The chosen point when it is clear, else the nearest clear one to where the car was.
    int clearPoint(int chosen, const glm::vec3& caughtAt, const sky::GameObject& car) const;

    void wakeForCar();

    std::vector<sky::Ref<sky::GameObject>> waiting_;  // every car caught and not yet put back
    sky::Ref<sky::GameObject> nearCar_;
    float lookAgain_ = 0;
};

}  // namespace stunts
