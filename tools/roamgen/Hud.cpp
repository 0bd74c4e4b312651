// The free-roam HUD: the level HUD without the career controller and its popups, with
// the mission panels, the mission popup, the objective panel and the result popups.
#include <fstream>
#include <set>
#include <sstream>

#include "Roam.h"

namespace roamgen {
namespace {

using namespace ids;

// Indexed by mission type. Types without a result popup need a colour too, because the mission
// popup builds a thumbnail for every type.
const char* kTypeColors[kTypes] = {"#c0392bff", "#2e86c1ff", "#d68910ff", "#7d3c98ff", "#7d3c98ff",
                                   "#7d3c98ff", "#7d3c98ff", "#7d3c98ff", "#27ae60ff"};
// The types that get a result popup. missionHudPieces builds the popups and buildHud refers to
// them by this same test; if the two disagreed, a reference would point at a popup that was never
// built.
bool used(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 8; }

// Adds each integer "id" found at any depth, so removing a panel also covers the ids of its
// children and their components. A {"ref": n} is not collected, because its key is not "id".
void collectIds(const Json& o, std::set<long long>& out) {
    if (o.is_object()) {
        if (auto it = o.find("id"); it != o.end() && it->is_number_integer()) out.insert(it->get<long long>());
        for (auto& [k, v] : o.items()) collectIds(v, out);
    } else if (o.is_array()) {
        for (const auto& v : o) collectIds(v, out);
    }
}
// True only for an object whose single key is "ref" and whose number is in gone. An object with
// other keys beside it is no plain reference, and dropRefs goes into it instead.
bool refInto(const Json& v, const std::set<long long>& gone) {
    return v.is_object() && v.size() == 1 && v.contains("ref") && gone.count(v["ref"].get<long long>());
}
// Drops every reference into removed objects: a field holding one, an array entry being one.
void dropRefs(Json& o, const std::set<long long>& gone) {
    if (o.is_object()) {
        // Names are gathered first and erased after the loop, because erasing a key while
        // iterating over the object would invalidate the iterator.
        std::vector<std::string> erase;
        for (auto& [k, v] : o.items()) {
            if (refInto(v, gone)) erase.push_back(k);
            else dropRefs(v, gone);
        }
        for (const auto& k : erase) o.erase(k);
    } else if (o.is_array()) {
        // The array is rebuilt, so later entries move up: [ref 7, ref 8] with 7 gone becomes [ref
        // 8]. The new array also leaves earlier pointers into the old one dangling, which buildHud
        // has to allow for.
        Json kept = Json::array();
        for (auto& v : o)
            if (!refInto(v, gone)) {
                dropRefs(v, gone);
                kept.push_back(v);
            }
        o = kept;
    }
}
// The pointer leads into o's own component list, so changes through it change the HUD. It goes
// stale once that list is replaced or grows. With no match the result is nullptr.
Json* component(Json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}
// Looks at direct children only, not deeper, and returns the first match. The pointer has the same
// lifetime limits as one from component().
Json* child(Json& o, const std::string& name) {
    for (auto& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// The same as at(0, 0, w, h): a box of fixed size in the middle of its parent.
Json card(double w, double h) { return rect(0.5, 0.5, 0.5, 0.5, 0, 0, w, h); }
// x and y are offsets from the parent's centre, so negative x is left and negative y is down: the
// buttons at y -140 sit low on the card.
Json at(double x, double y, double w, double h) { return rect(0.5, 0.5, 0.5, 0.5, x, y, w, h); }

// A panel with an icon (child 0) and a read-out (child 1), as the course fills it.
Json taskPanel(const std::string& name, int id, Json r, const std::string& color, const std::string& caption) {
    Json o = uiImage(name, "#101820c8", r, 0, false);
    // The id goes on the object itself, so a reference to it means the whole panel, with icon,
    // value and caption.
    o["id"] = id;
    o["children"] = Json::array({uiImage("Icon", color, rect(0, 0.5, 0, 0.5, 30, 0, 36, 36)),
                                 uiText("Value", "", 30, rect(0, 0, 1, 1, 20, 0, -40, 0)),
                                 uiText("Caption", caption, 14, rect(0, 1, 1, 1, 0, -10, 0, 20), 0, "#c8d6e5ff")});
    return o;
}

// Builds the lose popup and the win popups alike. Only a win shows reward and result, whose texts
// take rewardId and targetId; a loss has a fixed line and ignores both, so its caller passes 0.
Json resultPopup(const std::string& name, int id, const std::string& title, const std::string& color, int rewardId,
                 int targetId, bool won) {
    Json o = uiImage(name, "#000000a0", rect(0, 0, 1, 1, 0, 0, 0, 0), 0, false);
    o["id"] = id;
    o["components"].push_back({{"type", "WinPopUp"}, {"fields", {{"missionManager", ref(kMissionManager)}}}});
    Json cardO = uiImage("Card", "#16202cf2", card(620, 440));
    Json kids = Json::array({uiImage("Band", color, rect(0, 1, 1, 1, 0, -6, 0, 12)),
                             uiText("Title", title, 40, rect(0.5, 1, 0.5, 1, 0, -60, 580, 70))});
    if (won) {
        kids.push_back(uiText("Reward Caption", "REWARD", 18, at(-120, 70, 200, 30), 0, "#c8d6e5ff"));
        kids.push_back(uiText("Reward", "0", 36, at(-120, 30, 220, 50), rewardId, "#f7dc6fff"));
        kids.push_back(uiText("Target Caption", "RESULT", 18, at(120, 70, 200, 30), 0, "#c8d6e5ff"));
        kids.push_back(uiText("Target", "", 36, at(120, 30, 220, 50), targetId));
    } else {
        kids.push_back(uiText("Text", "Mission failed. Try again?", 24, at(0, 40, 560, 60)));
    }
    // The buttons carry this popup's own id with the method to call, so they reach the WinPopUp
    // component added above. Each popup therefore needs an id of its own.
    kids.push_back(uiButton("Continue Button", "FREE ROAM", "#1d6b35ff", at(-200, -140, 180, 70), id, "GameContinue"));
    kids.push_back(uiButton("Retry Button", "RETRY", "#1f2a38e6", at(0, -140, 180, 70), id, "MissionRestart_FreeMode", "free"));
    kids.push_back(uiButton("Home Button", "HOME", "#1f2a38e6", at(200, -140, 180, 70), id, "Home"));
    cardO["children"] = kids;
    o["children"] = Json::array({cardO});
    return o;
}

// The parts that change with the chosen mission carry ids: title, difficulty, thumbnails, time
// badge, lock and start button. The two texts start empty. The card hangs at the right edge, 40
// units in, as its anchor and pivot are both at x 1.
Json missionPopup() {
    // The popup the markers open; named so that hiding it never clears a course.
    Json o = uiImage("Mission Info Panel", "#00000060", rect(0, 0, 1, 1, 0, 0, 0, 0), 0, false);
    o["id"] = kMissionPanel;
    o["components"].push_back({{"type", "WinPopUp"}, {"fields", {{"missionManager", ref(kMissionManager)}}}});
    Json c = uiImage("Card", "#16202cf2", rect(1, 0.5, 1, 0.5, -40, 0, 520, 460, 1, 0.5));
    Json kids = Json::array({uiText("Title", "", 36, rect(0.5, 1, 0.5, 1, 0, -50, 480, 60), kMissionTitle),
                             uiText("Difficulty", "", 22, rect(0.5, 1, 0.5, 1, 0, -100, 480, 40), kMissionDifficulty, "#f7dc6fff")});
    Json thumbs = Json::array();
    // Runs over all types, not just the used ones, so kThumbnail + t exists for every t. The
    // thumbnails share one position and size, so they would cover each other if more than one were
    // shown.
    for (int t = 0; t < kTypes; ++t) {
        // The type's colour with its picture on the left and its name beside it.
        Json th = uiImage("Thumbnail " + std::string(kTypeTitles[t]), kTypeColors[t], at(0, 20, 440, 150), kThumbnail + t, false);
        th["children"] = Json::array({uiImage("Picture", "#ffffffff", rect(0, 0.5, 0, 0.5, 20, 0, 120, 120, 0, 0.5), 0, true, missionIcon(t)),
                                      uiText("Caption", kTypeTitles[t], 32, rect(0, 0, 1, 1, 80, 0, -180, 0), 0, "#ffffffff")});
        thumbs.push_back(th);
    }
    // A bare group with only a rectangle. It is centred on the card, so offsets inside it match
    // offsets on the card itself: the thumbnails at (0, 20) line up with the lock, which is placed
    // on the card at (0, 20).
    kids.push_back({{"name", "Thumbnails"}, {"components", Json::array({at(0, 0, 460, 460)})}, {"children", thumbs}});
    Json badge = uiImage("Time Badge", "#2e86c1ff", at(170, 110, 90, 36), 0, false);
    badge["id"] = kTimeBadge;
    badge["children"] = Json::array({uiText("Label", "TIMED", 16, rect(0, 0, 1, 1, 0, 0, 0, 0))});
    kids.push_back(badge);
    // Added after the thumbnails so that it is drawn over them.
    kids.push_back(uiImage("Lock", "#ffffffff", at(0, 20, 90, 90), kLockImage, false, "Menu/Lock Icon"));
    // Start and Close both go to the mission manager, not to this popup's own component.
    kids.push_back(uiButton("Start Button", "START", "#1d6b35ff", at(-110, -170, 200, 70), kMissionManager, "MissionStartButton", "", kStartButton));
    kids.push_back(uiButton("Close Button", "CLOSE", "#1f2a38e6", at(110, -170, 200, 70), kMissionManager, "MissionPopupDisable"));
    c["children"] = kids;
    o["children"] = Json::array({c});
    return o;
}

// Captions are fixed and have no id; the value under each caption has one, so it can be filled per
// mission. The three columns stand at x -60, 80 and 220, and the icon at -200. Accept and Reject
// both go to the mission manager.
Json objectivePanel() {
    Json o = uiImage("Objective Panel", "#000000a0", rect(0, 0, 1, 1, 0, 0, 0, 0), 0, false);
    o["id"] = kObjectivePanel;
    Json c = uiImage("Card", "#16202cf2", card(640, 460));
    c["children"] = Json::array({
        uiText("Statement", "", 30, rect(0.5, 1, 0.5, 1, 0, -50, 600, 60), kStatement),
        uiText("Description", "", 20, rect(0.5, 1, 0.5, 1, 0, -115, 580, 70), kObjectiveDescription, "#c8d6e5ff"),
        uiImage("Target Icon", "#ffffffff", at(-200, 10, 80, 80), kObjectiveIcon),
        uiText("Target Caption", "TARGET", 16, at(-60, 40, 140, 24), 0, "#c8d6e5ff"),
        uiText("Target", "", 30, at(-60, 5, 140, 40), kTargetLabel),
        uiText("Time Caption", "TIME", 16, at(80, 40, 120, 24), 0, "#c8d6e5ff"),
        uiText("Time", "-", 30, at(80, 5, 120, 40), kTimeLabel),
        uiText("Reward Caption", "REWARD", 16, at(220, 40, 140, 24), 0, "#c8d6e5ff"),
        uiText("Reward", "", 30, at(220, 5, 140, 40), kRewardLabel, "#f7dc6fff"),
        uiButton("Accept Button", "ACCEPT", "#1d6b35ff", at(-120, -160, 200, 70), kMissionManager, "MissionAcceptButton"),
        uiButton("Reject Button", "REJECT", "#8a2a22ff", at(120, -160, 200, 70), kMissionManager, "MissionRejectButton"),
    });
    o["children"] = Json::array({c});
    return o;
}

// Returns the pieces in drawing order, later ones over earlier ones: first the panels and ring
// tools, then the popups that must cover them. buildHud inserts the list as it stands. The ids
// given here are the ones it wires into the canvas manager, so change both together.
Json missionHudPieces() {
    Json kids = Json::array();
    // Below the steering choice along the top, and the ring tools on the left under the
    // pause row and the gem counter, so no mission panel covers a control.
    kids.push_back(taskPanel("Timer Panel", kTimer, rect(0.5, 1, 0.5, 1, 0, -84, 200, 64, 0.5, 1), "#2e86c1ff", "TIME"));
    // The three top panels stand side by side with gaps of 20. This one is 220 wide around -230,
    // so it spans -340 to -120; the timer spans -100 to 100, and the trap panel 120 to 340.
    kids.push_back(taskPanel("Destruction Panel", kDestruction, rect(0.5, 1, 0.5, 1, -230, -84, 220, 64, 0.5, 1), "#c0392bff", "DESTROYED"));
    kids.push_back(taskPanel("Speed Trap Panel", kSpeedTrap, rect(0.5, 1, 0.5, 1, 230, -84, 220, 64, 0.5, 1), "#d68910ff", "TRAPS"));
    kids.push_back(taskPanel("Ring Counter", kCounter, rect(0, 1, 0, 1, 24, -204, 200, 64, 0, 1), "#27ae60ff", "RINGS"));
    // A race: the player's place and the lap and gate, under the timer.
    Json race = uiImage("Race Panel", "#101820c8", rect(0.5, 1, 0.5, 1, 0, -152, 300, 84, 0.5, 1), 0, false);
    // The timer starts at -84 and is 64 high, so it ends at -148; this panel starts at -152, just
    // under it. A taller timer would need this moved down.
    race["id"] = kRacePanel;
    race["children"] = Json::array({uiText("Place", "1st of 1", 34, rect(0, 1, 1, 1, 0, -26, 0, 44), kRacePlace),
                                    uiText("Progress", "", 18, rect(0, 0, 1, 0, 0, 16, 0, 26), kRaceProgress, "#c8d6e5ff")});
    kids.push_back(race);
    // Starts at -150, just under the trap panel, which ends at -148, with the same centre and
    // width.
    Json list = uiText("Speed Trap List", "", 16, rect(0.5, 1, 0.5, 1, 230, -150, 220, 60, 0.5, 1), kSpeedTrapList, "#c8d6e5ff");
    kids.push_back(list);
    // The score popup of a speed trap: the running total against the target.
    Json score = uiImage("Score PopUp", "#101820e0", rect(0.5, 0.5, 0.5, 0.5, 0, 160, 340, 120), 0, false);
    score["id"] = kScorePopup;
    score["components"].push_back({{"type", "ScorePopUp"}});
    // Pops in on every showing; after its two seconds the popup plays "ScorePopUp Disable"
    // (fades and shrinks away) before it switches itself off.
    score["components"].push_back({{"type", "CanvasGroup"}});
    // Each key is a time in seconds followed by its values: {0.15, 1} is alpha 1 at 0.15 s, and
    // {0.15, 1, 1, 1} is the scale in x, y and z. As the inner lists start with a number, the JSON
    // library keeps them as arrays instead of making name and value pairs.
    Json show = {{"name", "ScorePopUp Show"},
                 {"wrapMode", "Once"},
                 {"tracks", Json::array({{{"property", "CanvasGroup.alpha"}, {"keys", {{0, 0}, {0.15, 1}}}},
                                         {{"property", "scale"}, {"keys", {{0, 0.8, 0.8, 1}, {0.15, 1, 1, 1}}}}})}};
    // Starts at alpha 1 and scale 1, where the show clip ends, so the change of clip makes no
    // jump.
    Json hide = {{"name", "ScorePopUp Disable"},
                 {"wrapMode", "Once"},
                 {"tracks", Json::array({{{"property", "CanvasGroup.alpha"}, {"keys", {{0, 1}, {1.5, 0}}}},
                                         {{"property", "scale"}, {"keys", {{0, 1, 1, 1}, {1.5, 0.85, 0.85, 1}}}}})}};
    // Both clips are stored in the component itself, and "clip" names the one for showing. The
    // names have to match those in the clips above.
    score["components"].push_back({{"type", "Animation"},
                                   {"fields", {{"clip", "ScorePopUp Show"}, {"inlineClips", Json::array({show, hide})}}}});
    score["children"] = Json::array({uiText("Title", "SPEED TRAP", 20, rect(0.5, 1, 0.5, 1, 0, -20, 320, 30), 0, "#d68910ff"),
                                     uiText("Current", "0", 44, at(-70, -10, 160, 60), kScoreCurrent),
                                     uiText("Target", "0", 28, at(90, -10, 140, 60), kScoreTarget, "#c8d6e5ff")});
    kids.push_back(score);
    // Ring recovery: respawn at the last ring (in the restart button's place, which it replaces
    // in the modes that have it); skip to the next for a gem, or for a video.
    Json respawn = uiButton("Respawn Button", "RESPAWN", "#1f2a38e6", rect(0, 1, 0, 1, 116, -20, 120, 84, 0, 1), kCanvasManager, "RespawnTocheckpoint");
    // The id is on the object, since the canvas manager's respawnBtn field refers to it. The
    // button starts inactive and stays hidden until it is switched on.
    respawn["id"] = kRespawnButton;
    respawn["active"] = false;
    kids.push_back(respawn);
    // The ring counter ends at -204 - 64 = -268, so this starts 16 units below it.
    Json skip = uiButton("Skip Button", "SKIP (1 GEM)", "#7d3c98ff", rect(0, 1, 0, 1, 24, -284, 170, 84, 0, 1), kCanvasManager, "SkipCheckpoint", "", kSkipButton);
    skip["active"] = false;
    // A child of the skip button, so it appears and disappears with it. It hangs 6 units below the
    // button's bottom edge.
    skip["children"].push_back(uiButton("Video Skip Button", "OR WATCH", "#d68910ff", rect(0.5, 0, 0.5, 0, 0, -6, 150, 34, 0.5, 1), kCanvasManager, "SkipBtn"));
    kids.push_back(skip);
    // Covers the whole screen behind its card. Its Watch button calls the same SkipBtn as the
    // small video button above, so both take one path.
    Json skipPopup = uiImage("Skip PopUp", "#000000a0", rect(0, 0, 1, 1, 0, 0, 0, 0), 0, false);
    skipPopup["id"] = kSkipPopup;
    Json sc = uiImage("Card", "#16202cf2", card(520, 300));
    sc["children"] = Json::array({uiText("Title", "NO GEMS", 36, rect(0.5, 1, 0.5, 1, 0, -45, 480, 60)),
                                  uiText("Text", "Watch a video to skip to the next ring.", 22, at(0, 20, 460, 60)),
                                  uiButton("Watch Button", "WATCH", "#1d6b35ff", at(-110, -90, 190, 66), kCanvasManager, "SkipBtn"),
                                  uiButton("Close Button", "CLOSE", "#1f2a38e6", at(110, -90, 190, 66), kCanvasManager, "SkipPopupOFF")});
    skipPopup["children"] = Json::array({sc});
    kids.push_back(skipPopup);
    kids.push_back(gemCounter());
    kids.push_back(missionPopup());
    kids.push_back(objectivePanel());
    kids.push_back(resultPopup("Lose PopUp", kLosePopup, "MISSION FAILED", "#8a2a22ff", 0, 0, false));
    // Adding t to the base ids gives each type its own popup, reward and result text, the same
    // sums buildHud uses for its references. Type 3 is titled "RACE WON", type 1 "TIME TRIAL
    // COMPLETE", and the rest their type title plus " COMPLETE". The std::string wrappers are
    // needed because two character pointers can't be added.
    for (int t = 0; t < kTypes; ++t)
        if (used(t))
            kids.push_back(resultPopup(std::string(kTypeTitles[t]) + " Complete", kCompletePopup + t,
                                       t == 3 ? std::string("RACE WON") : std::string(t == 1 ? "TIME TRIAL" : kTypeTitles[t]) + " COMPLETE", kTypeColors[t],
                                       kRewardText + t, kTargetText + t, true));
    return kids;
}

}  // namespace

// Works in a fixed order: read the template, take out the career parts while noting their ids,
// drop the references to those ids, then wire in and insert the mission pieces. A template that
// can't be read, or lacks the canvas or its manager, throws DescriptionError.
Json buildHud(const Description& d) {
    std::string path = d.hudTemplate;
    // A relative path counts from the description's folder: "maps/a.json" with "hud.json" gives
    // "maps/hud.json". front() needs a non-empty string, which load has made sure of.
    if (path.front() != '/') {
        auto slash = d.file.find_last_of('/');
        path = (slash == std::string::npos ? std::string() : d.file.substr(0, slash + 1)) + path;
    }
    std::ifstream in(path);
    if (!in) throw DescriptionError(d.file + ": hud: cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    Json tpl = Json::parse(ss.str(), nullptr, false);
    // contains() is false for anything but an object, so a file holding an array or a number ends
    // here too.
    if (tpl.is_discarded() || !tpl.contains("template")) throw DescriptionError(path + ": not a template");
    Json hud = tpl["template"];

    // The career controller and its popups stay in the career levels.
    std::set<long long> gone;
    // The components are copied into a new list without GameManager, whose ids go into gone. The
    // panels below are filtered in the same way.
    Json comps = Json::array();
    for (auto& c : hud["components"]) {
        if (c["type"] == "GameManager") collectIds(c, gone);
        else comps.push_back(c);
    }
    hud["components"] = comps;
    Json* canvas = child(hud, "Canvas");
    if (!canvas) throw DescriptionError(path + ": the HUD has no \"Canvas\"");
    Json kept = Json::array();
    for (auto& c : (*canvas)["children"]) {
        std::string n = c["name"];
        if (n == "Level Complete" || n == "Level Failed" || n == "Revive Offer" || n == "Welcome" || n == "Welcome End")
            collectIds(c, gone);
        else
            kept.push_back(c);
    }
    (*canvas)["children"] = kept;
    Json* cm = component(*canvas, "CanvasManager_");
    if (!cm) throw DescriptionError(path + ": the HUD canvas has no CanvasManager_");
    // The controller's handle on the root object meant the career controller.
    (*cm)["fields"].erase("gameManager");
    // Must wait until both removals have filled gone; a reference to a panel noted later would
    // otherwise survive and point at nothing.
    dropRefs(hud, gone);
    // dropRefs has replaced the arrays these pointers led into, so both are looked up again. They
    // need no new null check: both were found before, and dropRefs takes out only references.
    canvas = child(hud, "Canvas");
    cm = component(*canvas, "CanvasManager_");

    (*cm)["id"] = kCanvasManager;
    // Stays valid to the end of the wiring, since adding keys to this object doesn't move it and
    // the canvas's component list isn't changed again.
    Json& f = (*cm)["fields"];
    f["speedTrap_Current"] = ref(kScoreCurrent);
    f["speedTrap_Target"] = ref(kScoreTarget);
    f["skipbtn"] = ref(kSkipButton);
    f["losePopup"] = ref(kLosePopup);
    // Indexed by mission type, so a type without a popup keeps its place as null. Leaving out 4 to
    // 7 would move the stunt popup from index 8 to 4. Icons are given for every type.
    Json popups = Json::array(), rewards = Json::array(), targets = Json::array(), icons = Json::array();
    for (int t = 0; t < kTypes; ++t) {
        popups.push_back(used(t) ? ref(kCompletePopup + t) : Json());
        rewards.push_back(used(t) ? ref(kRewardText + t) : Json());
        targets.push_back(used(t) ? ref(kTargetText + t) : Json());
        icons.push_back(missionIcon(t));
    }
    f["completePopup"] = popups;
    f["missionIcons"] = icons;
    f["collectedObjStats"] = ref(kCounter);
    f["speedTrap_Canvas"] = ref(kSpeedTrap);
    f["destruction_Canvas"] = ref(kDestruction);
    f["scorePopUp_Canvas"] = ref(kScorePopup);
    f["timer_Canvas"] = ref(kTimer);
    f["race_Canvas"] = ref(kRacePanel);
    f["skipPopup"] = ref(kSkipPopup);
    f["rewards"] = rewards;
    f["target_"] = targets;
    f["speedTrapList"] = ref(kSpeedTrapList);
    f["respawnBtn"] = ref(kRespawnButton);
    f["missionManager_"] = ref(kMissionManager);
    f["fadeEffect"] = ref(kFade);
    // The mission pieces go under the pause panel, which covers everything when it opens.
    Json ordered = Json::array();
    // The other children keep their order: [A, Pause Panel, B] becomes [A, pieces, Pause Panel,
    // B].
    for (auto& c : (*canvas)["children"]) {
        if (c["name"] == "Pause Panel")
            for (auto& piece : missionHudPieces()) ordered.push_back(piece);
        ordered.push_back(c);
    }
    (*canvas)["children"] = ordered;

    // The pause panel's abort reaches the missions; the spawner puts the car at the spawn point.
    if (Json* pause = child(*canvas, "Pause Panel"))
        if (Json* pp = component(*pause, "PausePanel")) (*pp)["fields"]["missionManager"] = ref(kMissionManager);
    // Optional, like the pause panel's link above: a template without this component is left as it
    // is.
    if (Json* vm = component(hud, "VehicleMenu")) (*vm)["fields"]["spawnPos"] = ref(kSpawnPoint);
    return hud;
}

}  // namespace roamgen
