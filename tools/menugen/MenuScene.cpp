// Puts the menu scene together: the 3D set, the "Main Menu" canvas with its screens in
// draw order, the top bar, the popups, and the objects that tie them up.
#include "Menu.h"
#include "SettingsPanel.h"
#include "Ui.h"

namespace gen {
namespace {
// Builds the menu scene as a tree of nodes and returns it as JSON. mainMenuScene creates the
// showroom and the root objects, adds empty screen layers under the canvas, lets the build
// functions fill them, then has wireMenu write the references between components and serialises
// the roots. The Menu struct is the shared state: builders store pointers in it that later steps
// dereference, so the layers come first and wireMenu comes after the builders. titleBar also
// serves the screen builders.
constexpr const char* kClick = "click4";

// Fills the strip it is given and stores backIcon, coinsText and gemsText, which wireMenu
// dereferences later.
void topBar(Menu& m, Node* bar) {
    Node* back = button(bar, "Back Button", box(0, 0.5, 70, 0, 84, 70), "", palette::kRed,
                        {call(m.backKey, "TopBarBack")});
    m.backIcon = image(back, "Icon", box(0.5, 0.5, 0, 0, 52, 52), "#ffffff", false);
    // The quit icon is only the starting picture: wireMenu gives BackButtonInput this image along
    // with both the back and the quit sprite.
    m.backIcon->comp("Image")["sprite"] = "Menu/Quit Icon";

    // Both balances: cars cost one or the other.
    Node* coins = image(bar, "Coins", box(1, 0.5, -128, 0, 210, 62), palette::kPanel, false);
    Node* icon = image(coins, "Coin Icon", box(0, 0.5, 36, 0, 46, 46), "#ffffff", false);
    icon->comp("Image")["sprite"] = "Menu/Coin Icon";
    m.coinsText = text(coins, "Coins Text", box(0.5, 0.5, 22, 0, 140, 56), "0", {"#ffd166", 30, true, "MiddleRight"});
    // Anchored to the right edge like the coins. The coin plate covers 23 to 233 units in from
    // that edge and this one 243 to 393, so a wider coin plate needs this one moved left.
    Node* gems = image(bar, "Gems", box(1, 0.5, -318, 0, 150, 62), palette::kPanel, false);
    Node* gemIcon = image(gems, "Gem Icon", box(0, 0.5, 34, 0, 44, 44), "#ffffff", false);
    gemIcon->comp("Image")["sprite"] = "Menu/Gem Icon";
    m.gemsText = text(gems, "Gems Text", box(0.5, 0.5, 20, 0, 90, 56), "0", {"#7fdcff", 30, true, "MiddleRight"});
}

// The menu's music; its object applies the stored graphics and volumes as the scene starts.
void addMusic(Node* n) {
    n->comp("AudioSource") = {{"clip", "MenuMusic"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.7}};
    n->comp("ChangeShadows")["mainMenu"] = true;
    n->comp("SoundManager")["coinSound"] = "Coin";
}

// Pointers are dereferenced here without a null check, so the showroom, the layers, the root view,
// the car screen and the top bar must be built first.
void wireMenu(Menu& m) {
    json& mm = m.menu->comp("MainMenu");
    mm["modePanel"] = m.modePanel->ref();
    mm["quitPanel"] = m.quitPanel->ref();
    mm["achievementPanel"] = m.achievements->ref();
    mm["watchVideoCash"] = m.videoCash->ref();
    mm["watchVideoGem"] = m.videoGem->ref();
    mm["rateButton"] = m.rateButton->ref();
    mm["skyBox"] = kMenuSky;
    mm["SettingPanel"] = m.settings->ref();
    // This is the small panel inside the root view, not the rate popup overlay, which goes to
    // BackButtonInput below.
    mm["ratePlanel"] = m.ratePanel->ref();
    mm["coinsText"] = m.coinsText->ref();
    mm["gemsText"] = m.gemsText->ref();

    json& cs = m.menu->comp("CarSelection");
    cs["buy_Btn"] = m.buy->ref();
    cs["shortNotice"] = m.shortNotice->ref();
    cs["speedBar"] = m.speedBar->ref();
    cs["gripBar"] = m.gripBar->ref();
    cs["weightBar"] = m.weightBar->ref();
    cs["turboBar"] = m.turboBar->ref();
    cs["priceBG"] = m.priceBG->ref();
    cs["pricetext"] = m.priceText->ref();
    cs["Leftbtn"] = m.left->ref();
    cs["Rightbtn"] = m.right->ref();
    cs["selectbutton"] = m.select->ref();
    cs["mainmenu"] = m.menu->ref();
    cs["carselectm"] = m.carScreen->ref();
    cs["gameModes"] = m.modeSelection->ref();
    cs["cash"] = m.currency->ref();
    cs["coinImage"] = "Menu/Coin Icon";
    cs["gemImage"] = "Menu/Gem Icon";
    cs["mouseOrbit_"] = m.showroom.rig->ref();
    json cars = json::array();
    const auto& list = showroomCars();
    // Car nodes and showroomCars() are matched by index, so both must keep the same order and
    // there must be a node for each listed car.
    for (size_t i = 0; i < list.size(); ++i) {
        const ShowroomCar& c = list[i];
        cars.push_back({{"vehicle", m.showroom.cars[i]->ref()}, {"vehiclePrice", c.price}, {"vehicleSpeed", c.speed},
                        {"vehicleWeight", c.weight}, {"vehicleGrip", c.grip}, {"vehicleTurbo", c.turbo},
                        {"type", c.currency}});
    }
    cs["vehicleModel"] = cars;
    m.menu->comp("AudioSource") = {{"clip", kClick}, {"playOnAwake", false}};

    json& orbit = m.showroom.rig->comp("MouseOrbit");
    orbit["target"] = m.showroom.orbitTarget->ref();
    orbit["distance"] = 9.0;
    orbit["carSelection_"] = m.menu->ref();
    m.showroom.rig->disable("MouseOrbit");  // the showroom pose turns it on

    json& b = m.backKey->comp("BackButtonInput");
    b["mainMenu"] = m.menu->ref();
    b["achievementPanel"] = m.achievements->ref();
    b["carSelection"] = m.carScreen->ref();
    b["modeSelection"] = m.modeSelection->ref();
    b["settingPanel"] = m.settings->ref();
    b["quitPanel"] = m.quitPanel->ref();
    b["ratePopup"] = m.ratePopup->ref();
    b["gameSound"] = m.gameSound->ref();
    // The same panel order as GameModes gets in buildModeSelection: Classic, Ramp, Survival,
    // Gravity.
    json panels = json::array();
    for (Node* p : m.levelPanels) panels.push_back(p->ref());
    b["levelSelection"] = panels;
    b["backButtonImage"] = m.backIcon->ref();
    // The gem offer goes in under moreCoinsPopUp and the coin offer under moreCashPopUp.
    b["moreCoinsPopUp"] = m.videoGem->ref();
    b["moreCashPopUp"] = m.videoCash->ref();
    b["back"] = "Menu/Back Icon";
    b["quit"] = "Menu/Quit Icon";
}
}  // namespace

void titleBar(Node* screen, int menuOrder, const std::string& title) {
    Node* bar = image(screen, "Title Bar", topStrip(90), palette::kTitle, false);
    Node* label = text(bar, "Title", box(0.5, 0.5, 0, 0, 600, 70), title, {"#ffffff", 36, true});
    if (menuOrder > 0) {
        json& t = bar->comp("TopBar");
        t["menuTitle"] = label->ref();
        t["menuOrder"] = menuOrder;
    }
}

json mainMenuScene() {
    // Ids restart before buildShowroom makes the scene's first node; a restart after that could
    // repeat an id already in use.
    Node::resetIds();
    // The vector owns the root nodes and Menu keeps raw pointers. Growing the vector moves the
    // unique_ptrs, not the nodes, so pointers taken with get() hold until this function returns.
    std::vector<std::unique_ptr<Node>> roots;
    Menu m;
    m.showroom = buildShowroom(roots);

    roots.push_back(std::make_unique<Node>("Main Menu"));
    m.menu = roots.back().get();
    canvas(m.menu, 0);
    roots.push_back(std::make_unique<Node>("Back Key"));
    m.backKey = roots.back().get();
    roots.push_back(std::make_unique<Node>("Game Sounds"));
    m.gameSound = roots.back().get();
    m.gameSound->comp("AudioSource") = {{"clip", kClick}, {"playOnAwake", false}};
    m.gameSound->comp("GameSounds")["cilckSound"] = kClick;
    roots.push_back(std::make_unique<Node>("DriveCamera"));
    addMusic(roots.back().get());

    // Draw order: the root view first (it must be the first child), the screens over
    // it, the top bar, then the popups over everything. The layers exist before they are
    // filled, so any button can point at any of them.
    auto screen = [&](const std::string& name, const char* color) {
        // A null colour gives a bare rect without an image, which keeps the 3D showroom visible
        // behind the car screen's controls.
        Node* n = color ? image(m.menu, name, stretch(), color) : rect(m.menu, name, stretch());
        n->setActive(false);
        return n;
    };
    m.root = rect(m.menu, "Root View", stretch());
    m.carScreen = screen("Car Selection", nullptr);
    m.modeSelection = screen("Mode Selection", "#0b1220ff");
    for (const char* mode : {"Classic", "Ramp", "Survival", "Gravity"})
        m.levelPanels.push_back(screen(std::string(mode) + " Levels", "#0b1220ff"));
    m.settings = screen("Setting Panel", kSettingsBackground);
    m.achievements = screen("Achievement Panel", palette::kPanel);
    Node* bar = rect(m.menu, "Top Bar", topStrip(90));
    m.modePanel = overlay(m.menu, "Mode Panel");
    m.videoGem = overlay(m.menu, "Watch Video Gem");
    m.videoCash = overlay(m.menu, "Watch Video Cash");
    m.ratePopup = overlay(m.menu, "Rate Popup");
    m.quitPanel = overlay(m.menu, "Quit Panel");

    buildRootView(m);
    buildCarScreen(m);
    buildModeSelection(m);
    buildLevelPanels(m);
    topBar(m, bar);
    buildPopups(m);
    // Runs after buildRootView, so the promotion is added behind that view's own children in the
    // list and draws over them.
    buildPromotion(m);
    wireMenu(m);

    // Serialising waits for wireMenu, because references written to the nodes afterwards would not
    // reach the result.
    json objects = json::array();
    for (const auto& r : roots) objects.push_back(r->toJson());
    json settings = {{"sky", kMenuSky},
                     {"fog", {{"enabled", true}, {"mode", "Linear"}, {"color", "#3a3f52"}, {"start", 40}, {"end", 160}}},
                     {"ambient", "sky"}};
    return {{"settings", settings}, {"objects", objects}};
}

}  // namespace gen
