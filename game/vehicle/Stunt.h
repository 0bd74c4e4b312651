#pragma once
// One stunt of the level's stunt set: a rotation about a car-local axis that counts once
// per angleThreshold degrees. The detector works on copies; only a copy's progress moves.
#include <glm/glm.hpp>
#include <string>

namespace sky {
template <class R>
class RecordBuilder;
}  // namespace sky

namespace stunts {

struct Stunt {
    std::string name;                      // shown in the flip text
    glm::vec3 rotationAxis{1.0f, 0.0f, 0.0f};  // car-local; the sign picks the direction
    float precision = 0.8f;                // least dot(spin direction, axis) that counts
    float scoreRate = 0;                   // score per degree
    float multiplier = 1;                  // of score and boost
    float angleThreshold = 360;            // degrees for one count
    float progress = 0;                    // radians turned by a copy this air time
    float boostAdd = 0;                    // boost per degree (times 0.01)

    static void reflect(sky::RecordBuilder<Stunt>& r);

    // A copy as the detector takes it: every value but the progress.
    Stunt copy() const {
        Stunt s = *this;
        s.progress = 0;
        return s;
    }
    float degrees() const;
    int count() const;  // whole counts reached
};

}  // namespace stunts
