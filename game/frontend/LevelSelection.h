#pragma once
// A level button, named by its global level number. On its first frame it opens or locks
// itself from the selected mode's unlock counter; pressed, it stores the level's build
// index as "LevelSelected" and loads it through the loading canvas. Child 0 is the face
// of an open button, child 1 the lock icon.
#include "engine/core/Component.h"

namespace stunts {

class LevelSelection : public sky::Component {
    SKY_TYPE(LevelSelection, sky::Component)
public:
    int modeValue = 0;   // offset of the selected mode; computed on the first frame
    bool _Lock = false;  // true: open whatever the progress (it never locks a button)

    void start() override;
    void LevelChange();
    void InitLevelSelction();

    // The button's global level number, from its object name; false when the name is not
    // a decimal integer.
    bool levelNumber(int& number) const;
};

}  // namespace stunts
