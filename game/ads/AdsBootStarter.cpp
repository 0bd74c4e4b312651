/*
 * Switches the configured ads object on in start, or logs a warning and leaves it alone when none
 * is set.
 */
#include "game/ads/AdsBootStarter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace stunts {

SKY_REGISTER(AdsBootStarter) { t.field("adsObject", &AdsBootStarter::adsObject); }

void AdsBootStarter::start() {
    sky::GameObject* ads = adsObject.get();
    if (!ads) {
        sky::Log::warning("AdsBootStarter: no ads object is set; ads stay off");
        return;
    }
    ads->setActive(true);
}

}  // namespace stunts
