#pragma once
// Level-building tool for a mission course (run by hand from the inspector): lays a cube
// at every ring position to move them about, writes the cubes back as the ring list, and
// strips rigid bodies off a course that should stand still.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class LevelManager;

class CreateLevel_ : public sky::Component {
    SKY_TYPE(CreateLevel_, sky::Component)

public:
    sky::Ref<LevelManager> levelmanager_;

    void CreateOldPoints();
    void SetCheckPoints();
    void RemoveRigidbody();
};

}  // namespace stunts
