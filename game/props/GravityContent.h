#pragma once
// Refuses a scene whose gravity props cannot work, as it loads: a Ballz with no rigid
// body to push, a GravityToggle with no trigger volume for the car to drive into. The
// error names the file, the object and the field.
namespace sky {
class Scene;
}

namespace stunts {

// Throws sky::ContentError on the first fault found.
void checkGravityProps(sky::Scene& scene);

}  // namespace stunts
