// The menu's rate popup (plain and bonus rate buttons, later) and the cross-promotion
// placements of the root view: an icon of another of the maker's games and the new-game
// button.
#include "Menu.h"
#include "Ui.h"

namespace gen {

void buildRatePopup(Menu& m) {
    // The popup counts its showings before the bonus component picks a button.
    m.ratePopup->comp("RateUsManager")["click"] = "click4";
    Node* frame = popupBox(m.ratePopup, "RATE US", "Enjoying Skyway Stunts? Tell other players in the store.",
                           {{"Rate", "RATE", palette::kGreen, {call(m.ratePopup, "OnClickedYes")}},
                            {"Later", "LATER", palette::kGrey, {call(m.ratePopup, "OnClickedLater")}}});
    Node* bonus = button(frame, "Rate Bonus", box(0.5, 0, -125, 60, 220, 72), "RATE +5000", palette::kAccent,
                         {call(m.ratePopup, "OnClickedYesSpecial")}, 24);
    bonus->setActive(false);
    json& rb = m.ratePopup->comp("RateBonus");
    rb["rateBtn_"] = frame->child("Rate")->ref();
    rb["rateBtnSpecial_"] = bonus->ref();
}

// Placements are hidden until the module has an icon queued.
Node* iconPlacement(Node* parent, const std::string& name, const Rect& r, const std::string& screenName) {
    Node* placement = rect(parent, name, r);
    Node* holder = image(placement, "Holder", stretch(), palette::kPanel);
    Node* icon = image(holder, "Icon", box(0.5, 1, 0, -60, 100, 100), "#ffffff", false);
    Node* label = text(holder, "Name", box(0.5, 0, 0, 42, 170, 36), "", {"#ffd166", 17, true});
    text(holder, "Caption", box(0.5, 0, 0, 14, 170, 24), "TAP TO PLAY", {"#e8eef7", 13});
    holder->comp("Button")["onClick"] = json::array({call(placement, "OpenLink")});
    json& ad = placement->comp("SetNativeAd");
    ad["screenName"] = screenName;
    ad["adHolder"] = holder->ref();
    ad["productIcon"] = icon->ref();
    ad["productName"] = label->ref();
    return placement;
}

void buildPromotion(Menu& m) {
    iconPlacement(m.root, "Promo Icon", box(0, 0.5, 160, -60, 180, 180), "MainMenu");
    Node* newGame = button(m.root, "New Game", box(0, 0.5, 160, -185, 180, 50), "NEW GAME", palette::kAccent, {}, 20);
    newGame->comp("NewGame");
    newGame->comp("Button")["onClick"] = json::array({call(newGame, "NewGameButton")});
}

}  // namespace gen
