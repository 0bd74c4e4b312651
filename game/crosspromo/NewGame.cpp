/*
 * Turns a press of the menu button into a store visit. The promoted game's link is reduced to an
 * id for the attribution call, and the link handed back through the callback is opened by the
 * platform.
 */
#include "game/crosspromo/NewGame.h"

#include "engine/core/Reflect.h"
#include "engine/sdk/Platform.h"
#include "engine/sdk/attribution/Attribution.h"
#include "game/ads/AdsManager.h"
#include "game/crosspromo/GameId.h"
#include "game/crosspromo/JOV_Ads.h"

namespace stunts {

SKY_REGISTER(NewGame) {
    t.method("NewGameButton", &NewGame::NewGameButton);
    t.method("onOpenStoreLinkGenerated", &NewGame::onOpenStoreLinkGenerated);
}

void NewGame::NewGameButton() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    // The cast gives null when the manager holds no module or one of another type, and the link
    // then stays empty.
    auto* jov = dynamic_cast<JOV_Ads*>(ads->jOV_Ads.get());
    // No game chosen (or no module) gives an empty id; the call is still made.
    const std::string link = jov ? jov->NewGameLink() : "";
    sky::Attribution::attributeAndOpenStore(GameId::AndroidID(link), "Native",
                                            {{"af_sub1", "MainMenu"}, {"custom_para", "Native"}},
                                            [this](const std::string& l) { onOpenStoreLinkGenerated(l); });
}

void NewGame::onOpenStoreLinkGenerated(const std::string& link) { sky::Platform::openUrl(link); }

}  // namespace stunts
