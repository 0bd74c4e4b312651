/*
 * Fills the child slots of its object with gifts after a short delay. Each slot's index is both
 * the suffix of the stored key that decides whether a gift is placed and the name given to that
 * gift, so reordering the slots changes which gifts count as collected.
 */
#include "game/frontend/GiftBOx.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(GiftBOx) {
    t.field("giftBox_", &GiftBOx::giftBox_);
    t.method("InitBoxes", &GiftBOx::InitBoxes);
}

std::string GiftBOx::collectedKey(const std::string& number) { return "IsGiftCollected" + number; }

// Called by name, so the string must match the method registered above.
void GiftBOx::start() { invoke("InitBoxes", 0.5f); }

void GiftBOx::InitBoxes() {
    if (!giftBox_) {
        sky::Log::warning(describe() + ": no gift template; no gifts placed");
        return;
    }
    sky::Transform& slots = transform();
    // Counting once is enough, since gifts are added under the slots and not beside them.
    const size_t n = slots.childCount();
    for (size_t i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        // A key that was never stored reads as 0, so a new player finds every slot filled.
        if (Prefs::getInt(collectedKey(number), 0) == 1) continue;
        sky::Transform* slot = slots.getChild(i);
        if (!slot) continue;
        sky::GameObject* gift = sky::instantiate(*giftBox_, slot);
        if (!gift) continue;
        gift->transform().setLocalPosition({0, 0, 0});
        gift->setName(number);  // the name links the gift to its key
    }
}

}  // namespace stunts
