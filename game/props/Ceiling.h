#pragma once
// Stretching a pillar up to the ceiling: a ray up from the object, at most `reach` long;
// the local height scale becomes the distance to what it hits, or `reach` when nothing is
// there. Returns the scale set.
namespace sky {
class Transform;
}

namespace stunts {

float stretchToCeiling(sky::Transform& t, float reach);

}  // namespace stunts
