#pragma once
// Stand-in for the cross-promotion start-up: on the boot scene's first frame (when the
// splash starts) it activates the ads object, whose ad-unit ids are then read from the
// store as they stand. The cross-promotion component replaces this once it copies the
// downloaded ids into the store and activates the ads object itself; remove this
// component and its object from the boot scene then.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stunts {

class AdsBootStarter : public sky::Component {
    SKY_TYPE(AdsBootStarter, sky::Component)

public:
    sky::Ref<sky::GameObject> adsObject;

    void start() override;
};

}  // namespace stunts
