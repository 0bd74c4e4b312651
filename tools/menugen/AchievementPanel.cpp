// The achievements panel of the menu: the tier label and bar, the current tier's three
// task slots ("0", "1", "2": description, progress, reward, collect and skip buttons, the
// done mark), the skip popup and the tier-complete gem popup.
#include <string>

#include "Menu.h"
#include "Ui.h"

namespace gen {

// Builds the panel by hanging nodes under the menu's achievements node, and wires them to two
// kinds of component as it goes. One AchievementManager on the panel receives references to the
// tier label, the bar and the popups, while an AchievementData on each row receives the references
// of its own slot. Buttons carry calls that name a target node and a method, so a node has to
// exist before it can be called or referenced.
void buildAchievementPanel(Menu& m) {
    Node* panel = m.achievements;
    titleBar(panel, 0, "ACHIEVEMENTS");
    json& manager = panel->comp("AchievementManager");

    Node* tier = text(panel, "Tier", box(0.5, 1, -250, -125, 420, 50), "Mission Set : 0", {"#ffd166", 32, true, "MiddleLeft"});
    Node* barBack = image(panel, "Tier Bar", box(0.5, 1, 230, -125, 460, 26), "#00000080", false);
    Node* bar = image(barBack, "Fill", stretch(3), palette::kGreen, false);
    json& fill = bar->comp("Image");
    // Filled with an amount of 0 makes the bar start empty; it grows sideways as the amount rises,
    // without resizing the node.
    fill["imageType"] = "Filled";
    fill["fillMethod"] = "Horizontal";
    fill["fillOrigin"] = 0;
    fill["fillAmount"] = 0;
    manager["tierNo_"] = tier->ref();
    manager["tireProgressBar"] = bar->ref();

    for (int s = 0; s < 3; ++s) {
        // Rows are 120 high and 140 apart, centred at y 150, 10 and -130, which leaves a gap of
        // 20.
        Node* row = image(panel, std::to_string(s), box(0.5, 0.5, 0, 150 - s * 140, 1080, 120), palette::kPanelLight, false);
        Node* title = text(row, "Title", box(0, 0.5, 30, 22, 560, 50), "", {"#ffffff", 30, true, "MiddleLeft"});
        // With the pivot on the left edge, x 30 places the start of the text instead of its
        // centre, so the title spans 30 to 590.
        title->comp("RectTransform")["pivot"] = vec2(0, 0.5);
        Node* progress = text(row, "Progress", box(0, 0.5, 30, -26, 300, 40), "0/0", {"#a8c5ff", 26, false, "MiddleLeft"});
        progress->comp("RectTransform")["pivot"] = vec2(0, 0.5);
        Node* reward = text(row, "Reward", box(0.5, 0.5, 120, 0, 200, 50), "0 $", {"#ffd166", 30, true});
        Node* collect = button(row, "Collect", box(1, 0.5, -130, 0, 200, 72), "COLLECT", palette::kGreen, {}, 24);
        // The slot index goes out before the popup opens, because the popup's own SKIP button
        // passes no index.
        Node* skip = button(row, "Skip", box(1, 0.5, -130, 0, 200, 72), "SKIP  3 GEMS", palette::kAccent,
                            {call(panel, "SkipObject", s), call(panel, "SkipPopUP", true)}, 22);
        // Collect, Skip and Done share one box, so only one should be active at a time.
        Node* done = image(row, "Done", box(1, 0.5, -130, 0, 200, 72), "#1d6b35ff", false);
        text(done, "Label", stretch(4), "DONE", {"#ffffff", 26, true});
        done->setActive(false);
        collect->comp("Button")["onClick"] = json::array({call(row, "collectbtn_")});
        json& slot = row->comp("AchievementData");
        slot["Title"] = title->ref();
        slot["Reward"] = reward->ref();
        slot["progressText"] = progress->ref();
        slot["collectBtn"] = collect->ref();
        slot["skipBtn"] = skip->ref();
        slot["completeImage"] = done->ref();
    }

    button(panel, "Close", box(0.5, 0, 0, 80, 240, 80), "CLOSE", palette::kGrey, {call(m.menu, "achieveBackbtn_")});

    // The popups last, so they draw over the slots.
    Node* skipPopup = overlay(panel, "Skip Popup");
    Node* gemPopup = overlay(panel, "Gem Popup");

    Node* skipBox = popupBox(skipPopup, "SKIP TASK", "Skip this task for 3 gems? A skipped task pays no cash, and its tier then pays no gems.",
                             {{"Skip", "SKIP", palette::kAccent, {call(panel, "skipButton")}},
                              {"Cancel", "CANCEL", palette::kGrey, {call(panel, "SkipPopUP", false)}}});
    popupBox(gemPopup, "TIER COMPLETE", "Every task of the tier done without a skip: take 6 gems!",
             {{"Collect", "TAKE 6 GEMS", palette::kGreen, {call(panel, "GempPopUPBtn_")}}});
    // The lookup goes by the button's name in the list above, so the two must change together.
    manager["skipbtn"] = skipBox->child("Skip")->ref();
    manager["skipPopUP"] = skipPopup->ref();
    manager["gemPopUP"] = gemPopup->ref();
}

}  // namespace gen
