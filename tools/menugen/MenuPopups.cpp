// The menu's popups and the two panels other parts of the game fill (settings and
// achievements): each opens over the root view and closes back to it.
#include "Menu.h"
#include "SettingsPanel.h"
#include "Ui.h"

namespace gen {

void buildPopups(Menu& m) {
    buildSettingPanel(m.settings, true, {call(m.menu, "CloseSettPanel")});
    buildAchievementPanel(m);

    Node* modes = popupBox(m.modePanel, "PLAY MODE", "Race through the career, or roam the open map freely or for stunts.",
                           {{"Career", "CAREER", palette::kBlue, {call(m.menu, "CareerMode")}},
                            {"Free Roam", "FREE ROAM", palette::kGreen, {call(m.menu, "FreeMode", true)}},
                            {"Stunt Roam", "STUNTS", palette::kAccent, {call(m.menu, "FreeMode", false)}}},
                           800);
    button(modes, "Close", box(1, 1, -35, -35, 56, 56), "X", palette::kRed, {call(m.menu, "Back")}, 28);

    // The watch buttons are greyed while no rewarded video is loaded.
    for (Node* offer : {m.videoGem, m.videoCash}) {
        bool gem = offer == m.videoGem;
        Node* box = popupBox(offer, gem ? "FREE GEM" : "FREE COINS",
                             gem ? "Watch a short video to earn 1 gem?" : "Watch a short video to earn 5000 coins?",
                             {{"Yes", "WATCH", palette::kGreen, {call(m.menu, gem ? "WatchVideoGemYes" : "WatchVideoCashYes")}},
                              {"No", "NO THANKS", palette::kGrey, {call(m.menu, gem ? "WatchVideoGemOff" : "WatchVideoCashOff")}}});
        Node* watch = box->child("Yes");
        // Through a canvas group, so the label greys with the button.
        watch->comp("CanvasGroup");
        json& v = watch->comp("VideoAdsButton");
        v["adsButton"] = watch->ref();
        v["adsGroup"] = watch->ref();
        v["isGroup"] = true;
    }
    buildRatePopup(m);
    popupBox(m.quitPanel, "QUIT", "Do you really want to leave the game?",
             {{"Yes", "QUIT", palette::kRed, {call(m.menu, "Applicationquit_")}},
              {"No", "STAY", palette::kGreen, {call(m.menu, "QuitpanelOFF")}}});
}

}  // namespace gen
