#pragma once
// Refuses a scene whose props cannot work, as it loads: a random spawner with fewer than
// two corners (or no pause between copies), water with no reset points, a swing barrier
// with no pivot. The error names the file, the object and the field.
namespace sky {
class Scene;
}

namespace stunts {

// Throws sky::ContentError on the first fault found.
void checkPropsContent(sky::Scene& scene);

}  // namespace stunts
