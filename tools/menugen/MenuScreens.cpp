// The menu's screens: the root view, the showroom's controls, the mode selection and the
// four level panels.
#include "Menu.h"
#include "Ui.h"

namespace gen {
namespace {
// Fills the menu's screen layers, which must already exist in Menu, with buttons, labels and
// images. Clicks are stored as data: each call names a target node, a method and sometimes an
// argument. buildRootView and buildCarScreen also store the nodes that wireMenu later hands to the
// menu's components, while the mode screen and the level panels are laid out from small tables.
// Where a button's action refers to the button itself, the button is created first and its onClick
// written afterwards.
json clip(const std::string& name, double from, double to, double seconds) {
    return {{"name", name},
            {"tracks", json::array({{{"property", "anchoredPosition.x"}, {"interpolation", "Smooth"},
                                     {"keys", json::array({json::array({0, from}), json::array({seconds, to})})}}})}};
}

// The side panel of extra links, slid in and out by UIAnimHandler.
void sidePanel(Menu& m) {
    constexpr double kWidth = 260;
    Rect r = box(0, 0.5, -kWidth, 0, kWidth, 330);
    // With the pivot on the left, x is the panel's left edge: at -260 the 260 wide panel ends
    // exactly at the screen edge, and at 0 it is fully in view. The clips below animate this x, so
    // they depend on the pivot.
    r.pivotX = 0;
    Node* panel = image(m.root, "Side Panel", r, palette::kPanel);
    text(panel, "Heading", topStrip(60), "MORE", {"#ffd166", 28, true});
    const struct {
        const char* name;
        const char* label;
        const char* method;
    } links[] = {{"Like", "LIKE US", "Like"}, {"More Games", "MORE GAMES", "MoreGames"}, {"Privacy Policy", "PRIVACY", "PrivacyPolicy"}};
    // Rows are centred at -100, -178 and -256 from the top. The last button ends at -288 inside
    // the 330 high panel, so a fourth row would not fit.
    for (int i = 0; i < 3; ++i)
        button(panel, links[i].name, box(0.5, 1, 0, -100 - i * 78, 210, 64), links[i].label, palette::kBlue,
               {call(m.menu, links[i].method)}, 22);

    // The open button belongs to the root view and stays at the edge, while the close button rides
    // on the panel's right side. With the panel hidden the two cover almost the same spot, which
    // is why the close button starts inactive.
    Node* open = button(m.root, "Side Panel Open", box(0, 0.5, 30, 0, 56, 150), ">", palette::kAccent, {}, 34);
    Node* close = button(panel, "Side Panel Close", box(1, 0.5, 28, 0, 56, 150), "<", palette::kAccent, {}, 34);
    close->setActive(false);
    open->comp("Button")["onClick"] = json::array({call(panel, "InAnim_")});
    close->comp("Button")["onClick"] = json::array({call(panel, "OutAnim")});

    json& anim = panel->comp("Animator");
    anim["states"] = json::array({{{"name", "Hidden"}, {"motion", clip("Hidden", -kWidth, -kWidth, 0.1)}},
                                  {{"name", "Shown"}, {"motion", clip("Slide In", -kWidth, 0, 0.4)}},
                                  {{"name", "Hiding"}, {"motion", clip("Slide Out", 0, -kWidth, 0.4)}}});
    anim["parameters"] = json::array({{{"name", "InAnim"}, {"type", "Trigger"}}, {{"name", "OutAnim"}, {"type", "Trigger"}}});
    // No transition leads back to Hidden. After the first closing the panel rests at the end of
    // Hiding, at the same -260, so InAnim has to work from both states.
    anim["transitions"] = json::array({{{"from", "Hidden"}, {"to", "Shown"}, {"trigger", "InAnim"}},
                                       {{"from", "Hiding"}, {"to", "Shown"}, {"trigger", "InAnim"}},
                                       {{"from", "Shown"}, {"to", "Hiding"}, {"trigger", "OutAnim"}}});
    anim["defaultState"] = "Hidden";
    json& h = panel->comp("UIAnimHandler");
    h["inAnimBtn"] = open->ref();
    h["OutAnimBtn"] = close->ref();
}

// Adds one labelled bar to the specs panel and returns the fill image, the part whose amount shows
// the value. Rows step down by 48, from -40 for row 0 to -184 for row 3, which still fits the
// panel's height of 220.
Node* bar(Menu& m, Node* specs, const std::string& label, int row) {
    double y = -40 - row * 48;
    text(specs, label + " Label", box(0, 1, 70, y, 110, 36), label, {"#e8eef7", 22, true, "MiddleLeft"});
    Node* back = image(specs, label + " Bar Back", box(0, 1, 230, y, 170, 18), "#2a3448", false);
    Node* fill = image(back, label + " Bar", stretch(), palette::kAccent, false);
    json& f = fill->comp("Image");
    // A filled image is cropped by fillAmount instead of resized, so the fill can stay stretched
    // over its track. The 0.5 is a starting value.
    f["imageType"] = "Filled";
    f["fillMethod"] = "Horizontal";
    f["fillAmount"] = 0.5;
    return fill;
}
}  // namespace

// Stores rateButton and ratePanel for wireMenu. Buttons that leave this view also call
// BackButtonImage on the back key, listed after the action that changes the screen; Quit, the
// video offers and Rate do not.
void buildRootView(Menu& m) {
    Node* root = m.root;
    titleBar(root, 1, "MAIN MENU");
    text(root, "Logo", box(0, 0.5, 330, 120, 520, 200), "SKYWAY\nSTUNTS", {"#ff9f1c", 76, true, "MiddleLeft"});

    button(root, "Settings", box(0.5, 0, -470, 100, 180, 80), "SETTINGS", palette::kBlue,
           {call(m.menu, "Setting"), call(m.backKey, "BackButtonImage")}, 22);
    button(root, "Achievements", box(0.5, 0, -265, 100, 210, 80), "ACHIEVEMENTS", palette::kBlue,
           {call(m.menu, "achievementbtn_"), call(m.backKey, "BackButtonImage")}, 20);
    button(root, "Play", box(0.5, 0, 0, 110, 300, 110), "PLAY", palette::kGreen,
           {call(m.menu, "Play"), call(m.backKey, "BackButtonImage")}, 44);
    // Switches the panels directly instead of calling a MainMenu method: the mode panel goes on
    // and the root view off.
    button(root, "Free Roam", box(0.5, 0, 265, 100, 210, 80), "FREE ROAM", palette::kAccent,
           {setActive(m.modePanel, true), setActive(m.root, false), call(m.backKey, "BackButtonImage")}, 22);
    button(root, "Quit", box(0.5, 0, 470, 100, 180, 80), "QUIT", palette::kRed, {call(m.menu, "QuitPanel")}, 22);

    Node* gem = button(root, "Free Gem", box(1, 0.5, -140, 150, 240, 70), "+1 GEM", palette::kBlue,
                       {call(m.menu, "WatchVideoGem")}, 24);
    image(gem, "Icon", box(0, 0.5, 34, 0, 44, 44), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Gem Icon";
    Node* cash = button(root, "Free Coins", box(1, 0.5, -140, 65, 240, 70), "+5000", palette::kBlue,
                        {call(m.menu, "WatchVideoCash")}, 24);
    image(cash, "Icon", box(0, 0.5, 34, 0, 44, 44), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Coin Icon";
    m.rateButton = button(root, "Rate", box(1, 0.5, -140, -20, 240, 70), "RATE US", palette::kGreen,
                          {setActive(m.ratePopup, true)}, 24);
    m.rateButton->comp("CanvasGroup");

    m.ratePanel = image(root, "Rate Panel", box(1, 0.5, -140, -120, 240, 90), palette::kPanel, false);
    text(m.ratePanel, "Message", stretch(8), "ENJOYING THE GAME?\nRATE IT IN THE STORE", {"#ffd166", 18, true});
    sidePanel(m);
}

void buildCarScreen(Menu& m) {
    Node* s = m.carScreen;
    // Behind every control: a press here starts swinging the camera around the car.
    Node* drag = image(s, "Drag Area", stretch(), "#00000000");
    // The image has zero alpha and serves only to catch presses. The callback targets the
    // showroom's rig, so buildShowroom must have run.
    json& trig = drag->comp("EventTrigger");
    trig["triggers"] = json::array({{{"eventID", "PointerDown"}, {"callback", json::array({call(m.showroom.rig, "StartRotation")})}}});
    titleBar(s, 2, "CAR SELECTION");

    m.left = button(s, "Left Arrow", box(0, 0.5, 80, 0, 100, 150), "", "#00000070", {});
    m.right = button(s, "Right Arrow", box(1, 0.5, -80, 0, 100, 150), "", "#00000070", {});
    // Each arrow passes a reference to itself, so the actions can be written only once the buttons
    // exist. The -1 and 1 give the direction of the step.
    m.left->comp("Button")["onClick"] = json::array({call(m.menu, "SelectCarButton", -1), call(m.menu, "CtrlCarChangeSpeed", m.left->ref())});
    m.right->comp("Button")["onClick"] = json::array({call(m.menu, "SelectCarButton", 1), call(m.menu, "CtrlCarChangeSpeed", m.right->ref())});
    image(m.left, "Icon", box(0.5, 0.5, 0, 0, 70, 70), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Left Arrow";
    image(m.right, "Icon", box(0.5, 0.5, 0, 0, 70, 70), "#ffffff", false)->comp("Image")["sprite"] = "Menu/Right Arrow";

    Rect specsRect = box(0, 0, 30, 40, 420, 220);
    // The pivot at the bottom left makes 30 and 40 the panel's margins from the screen's left and
    // bottom edges.
    specsRect.pivotX = specsRect.pivotY = 0;
    Node* specs = image(s, "Specs", specsRect, palette::kPanel, false);
    m.speedBar = bar(m, specs, "SPEED", 0);
    m.gripBar = bar(m, specs, "GRIP", 1);
    m.weightBar = bar(m, specs, "WEIGHT", 2);
    m.turboBar = bar(m, specs, "TURBO", 3);

    m.priceBG = image(s, "Price Plate", box(0.5, 0, 0, 80, 340, 84), palette::kPanel, false);
    m.currency = image(m.priceBG, "Currency", box(0, 0.5, 46, 0, 54, 54), "#ffffff", false);
    m.currency->comp("Image")["sprite"] = "Menu/Coin Icon";
    // The price is a sibling of the plate, not its child, so switching the plate off does not hide
    // the text.
    m.priceText = text(s, "Price", box(0.5, 0, 24, 80, 280, 84), "0", {"#ffffff", 34, true});

    m.buy = button(s, "Buy", box(1, 0, -170, 80, 260, 90), "BUY", palette::kGreen, {call(m.menu, "BuyButtonPressed")}, 34);
    // A press on BUY while it is off (too little money) still says why.
    m.buy->comp("EventTrigger")["triggers"] =
        json::array({{{"eventID", "PointerClick"}, {"callback", json::array({call(m.menu, "NotEnoughMoney")})}}});
    m.shortNotice = image(s, "Short Notice", box(1, 0, -170, 196, 300, 48), palette::kPanel, false);
    m.shortNotice->setActive(false);
    text(m.shortNotice, "Text", stretch(4), "", {"#ff8a80", 24, true});
    // Occupies exactly the same rectangle as Buy and is created later, so it covers Buy whenever
    // both are active.
    m.select = button(s, "Select", box(1, 0, -170, 80, 260, 90), "SELECT", palette::kAccent,
                      {call(m.menu, "selectbtn"), call(m.backKey, "BackButtonImage")}, 34);
}

void buildModeSelection(Menu& m) {
    Node* s = m.modeSelection;
    s->comp("GameModes");
    titleBar(s, 3, "MODE SELECTION");
    const struct {
        const char* name;
        const char* levels;
        const char* color;
    } modes[] = {{"Classic", "25 LEVELS", palette::kBlue}, {"Ramp", "10 LEVELS", palette::kGreen},
                 {"Survival", "10 LEVELS", palette::kRed}, {"Gravity", "10 LEVELS", "#8e44ad"}};
    // Centres fall at -420, -140, 140 and 420, so the 250 wide buttons sit symmetrically with gaps
    // of 30.
    for (int i = 0; i < 4; ++i) {
        std::string label = std::string(modes[i].name);
        // The cast matters because toupper is undefined for negative values other than EOF, and
        // plain char may be signed.
        for (char& c : label) c = (char)std::toupper((unsigned char)c);
        // Only the label is upper case; SelectMode gets the name as written in the table.
        Node* b = button(s, modes[i].name, box(0.5, 0.5, -420 + i * 280, -20, 250, 280), label + "\n\n" + modes[i].levels,
                         modes[i].color, {call(s, "SelectMode", modes[i].name)}, 32);
        (void)b;
    }
    json panels = json::array();
    for (Node* p : m.levelPanels) panels.push_back(p->ref());
    s->comp("GameModes")["levelSelection"] = panels;
}

// Expects four panels in the order of this table, as mainMenuScene creates them. Level numbers run
// on across the modes: 1 to 25, 26 to 35, 36 to 45 and 46 to 55.
void buildLevelPanels(Menu& m) {
    const struct {
        const char* mode;
        int first, count, columns;
    } modes[] = {{"CLASSIC", 1, 25, 9}, {"RAMP", 26, 10, 5}, {"SURVIVAL", 36, 10, 5}, {"GRAVITY", 46, 10, 5}};
    for (int p = 0; p < 4; ++p) {
        Node* panel = m.levelPanels[p];
        titleBar(panel, 4, "LEVEL SELECTION");
        text(panel, "Mode Name", box(0.5, 1, 0, -125, 600, 50), modes[p].mode, {"#ffd166", 34, true});
        // Division rounded up: 25 levels in 9 columns give 33 / 9 = 3 rows, and 10 in 5 give 14 /
        // 5 = 2.
        int rows = (modes[p].count + modes[p].columns - 1) / modes[p].columns;
        double w = 112, h = 100, gap = 18;
        double gridW = modes[p].columns * w + (modes[p].columns - 1) * gap, gridH = rows * h + (rows - 1) * gap;
        for (int i = 0; i < modes[p].count; ++i) {
            int col = i % modes[p].columns, row = i / modes[p].columns;
            // Cell centres, measured from the panel's centre, with the grid lowered by 10. For
            // Classic the grid is 1152 by 336, so level 1 sits at (-520, 108) and level 9 at (520,
            // 108). A short last row stays aligned to the left.
            double x = -gridW / 2 + w / 2 + col * (w + gap), y = gridH / 2 - h / 2 - row * (h + gap) - 10;
            std::string number = std::to_string(modes[p].first + i);
            // The node is named after its level number, so Ramp's first button is "26". Its own
            // label is empty because the Face text below shows the number.
            Node* b = button(panel, number, box(0.5, 0.5, x, y, w, h), "", palette::kBlue, {});
            b->comp("Button")["onClick"] = json::array({call(b, "LevelChange")});
            b->comp("LevelSelection");
            text(b, "Face", stretch(), number, {"#ffffff", 38, true});
            // Added after Face, so the lock draws over the number once it is switched on.
            Node* lock = image(b, "Lock", box(0.5, 0.5, 0, 0, 56, 56), "#ffffff", false);
            lock->comp("Image")["sprite"] = "Menu/Lock Icon";
            lock->setActive(false);
        }
        // Passes its own panel along, so one method can serve all four.
        button(panel, "Back", box(0, 0, 130, 70, 200, 76), "BACK", palette::kGrey,
               {call(m.menu, "levelselectionBack", panel->ref())}, 26);
    }
}

}  // namespace gen
