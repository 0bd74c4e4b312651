#pragma once
// Keeps making copies of an object at random places inside a box: the first 1 s after
// the level starts, then every `delay_` seconds. The copies stay.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class CreateRandomObj : public sky::Component {
    SKY_TYPE(CreateRandomObj, sky::Component)

public:
    static constexpr float kFirstDelay = 1.0f;

    std::vector<glm::vec3> pos_;  // corners 0 and 1 of the box (at least two entries)
    sky::Ref<sky::GameObject> Obj_;
    float delay_ = 0;             // seconds between copies

    void start() override;
    void InstantiateObj();
};

}  // namespace stunts
