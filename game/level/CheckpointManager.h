#pragma once
// The level's checkpoint positions, in list order. On the first frame a copy of the
// checkpoint template is put at every entry; the revive uses the list to put the car back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class GameManager;

class CheckpointManager : public sky::Component {
    SKY_TYPE(CheckpointManager, sky::Component)

public:
    std::vector<sky::Ref<sky::Transform>> Checkpoints;
    sky::Ref<GameManager> gameManager_;

    void start() override;

    // Designer tool: rebuilds the list from this object's children and hides them.
    void SetCheckPoints();
};

}  // namespace stunts
