#pragma once
// The gift slots of a map: each child is a slot, slot i is gift number i. Half a second
// after the map starts a gift is put into every slot whose gift was never collected.
#include <memory>

#include "engine/core/Component.h"

namespace sky {
class Template;
}

namespace stunts {

class GiftBOx : public sky::Component {
    SKY_TYPE(GiftBOx, sky::Component)

public:
    std::shared_ptr<sky::Template> giftBox_;  // carries RandomboxCollect

    void start() override;
    void InitBoxes();

    // The stored key of gift `number`: "IsGiftCollected" + number.
    static std::string collectedKey(const std::string& number);
};

}  // namespace stunts
