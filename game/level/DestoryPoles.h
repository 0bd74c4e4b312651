#pragma once
// A pole that floats where it stands until something other than the level's environment
// hits it; then it falls and is gone 15 s later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Rigidbody;
}

namespace stunts {

class DestoryPoles : public sky::Component {
    SKY_TYPE(DestoryPoles, sky::Component)

public:
    static constexpr float kWeight = 5.0f;
    static constexpr float kFloatAfter = 3.0f;
    static constexpr float kRemoveAfter = 15.0f;

    bool trigger = false;
    sky::Ref<sky::Rigidbody> rb;

    void start() override;
    void onCollisionEnter(const sky::Collision& c) override;
    void Float();

private:
    sky::Routine hit(sky::Ref<sky::GameObject> other);
};

}  // namespace stunts
