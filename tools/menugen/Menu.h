#pragma once
// The menu scene ("Main Menu", build index 1) and the career level screen ("Level
// Selection"), as the generator lays them out.
#include <vector>

#include "Node.h"
#include "Showroom.h"

namespace gen {

// The objects of the menu that other parts of it point at.
struct Menu {
    Node* menu = nullptr;           // "Main Menu": MainMenu, CarSelection, the click source
    Node* root = nullptr;           // its first child, the root view
    Node* backKey = nullptr;        // BackButtonInput
    Node* gameSound = nullptr;
    Node* carScreen = nullptr;
    Node* modeSelection = nullptr;
    std::vector<Node*> levelPanels;  // Classic, Ramp, Survival, Gravity
    Node* settings = nullptr;
    Node* achievements = nullptr;
    Node* modePanel = nullptr;
    Node* videoGem = nullptr;
    Node* videoCash = nullptr;
    Node* ratePanel = nullptr;
    Node* ratePopup = nullptr;
    Node* quitPanel = nullptr;
    Node* rateButton = nullptr;
    Node* backIcon = nullptr;
    Node* coinsText = nullptr;
    Node* gemsText = nullptr;
    Node* shortNotice = nullptr;
    Showroom showroom;
    // CarSelection's UI
    Node *buy = nullptr, *select = nullptr, *left = nullptr, *right = nullptr;
    Node *priceBG = nullptr, *priceText = nullptr, *currency = nullptr;
    Node *speedBar = nullptr, *gripBar = nullptr, *weightBar = nullptr, *turboBar = nullptr;
};

// A screen's title strip with its TopBar (menuOrder 1 to 4; 0: a plain title).
void titleBar(Node* screen, int menuOrder, const std::string& title);

void buildRootView(Menu& m);
void buildCarScreen(Menu& m);
void buildModeSelection(Menu& m);
void buildLevelPanels(Menu& m);
void buildPopups(Menu& m);
void buildAchievementPanel(Menu& m);
void buildRatePopup(Menu& m);
void buildPromotion(Menu& m);

json mainMenuScene();
json levelSelectionScene();

}  // namespace gen
