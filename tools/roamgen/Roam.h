#pragma once
// The free-roam map generator: the shared pieces. One description file gives the map,
// its HUD (the level HUD without the career popups, with the mission panels), the
// mission markers and the course templates; the same description gives the same bytes.
#include <stdexcept>
#include <string>
#include <vector>

#include "../levelgen/JsonText.h"
#include "../levelgen/Rng.h"

namespace roamgen {

using levelgen::Json;
using levelgen::Rng;

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Vec {
    double x = 0, y = 0, z = 0;
};
inline Json vec(const Vec& v) { return Json::array({v.x, v.y, v.z}); }

// ---- world pieces ----
Json box(const std::string& name, Vec pos, Vec scale, const std::string& material, double yaw = 0, double pitch = 0,
         bool collider = true);
Json shape(const std::string& mesh, const std::string& name, Vec pos, Vec scale, const std::string& material,
           double yaw = 0, double pitch = 0, double roll = 0, bool collider = true);
Json group(const std::string& name, Json children, Vec pos = {});

// Colours of the map's plain surfaces, shared by their materials and the looks that draw
// them in vertex colour.
namespace palette {
inline constexpr const char *kGrassHill = "#6c9a45", *kSand = "#dcc98f", *kLakeBed = "#4c6a6f", *kWood = "#9b6b3d",
                            *kDirt = "#8a6d4b", *kRock = "#77716b";
}

// Generated resources beside the scene: name under resources/ and content.
using Files = std::vector<std::pair<std::string, Json>>;

// Static pieces of plain colour drawn as one mesh (one draw instead of one a colour): each
// piece's colour goes into its vertices and the material is white with the look's gloss.
// A piece with a collider leaves it behind, with the piece's name and place, as an object
// of its own; nothing else of a piece is kept, so only pieces no script looks for belong.
class Look {
public:
    // `model`: the resource name; `origin`: where the drawing object stands (pieces are
    // given in the same space, and laid relative to it).
    Look(std::string model, std::string material, Vec origin = {});
    // Adds a piece made by box() or shape(); gives back the collider it leaves behind, or
    // an empty list.
    Json add(const Json& piece, const std::string& color);
    // The object that draws the look, named `name`.
    Json object(const std::string& name) const;
    // The model resource, added to `out`.
    void write(Files& out) const;

private:
    std::string model_, material_;
    Vec origin_;
    Json parts_ = Json::array();
};

// ---- UI pieces ----
Json rect(double ax0, double ay0, double ax1, double ay1, double x, double y, double w, double h, double px = 0.5,
          double py = 0.5);
Json uiText(const std::string& name, const std::string& text, int size, Json rectComp, int id = 0,
            const std::string& color = "#ffffffff");
Json uiImage(const std::string& name, const std::string& color, Json rectComp, int id = 0, bool active = true,
             const std::string& sprite = "");
Json uiButton(const std::string& name, const std::string& label, const std::string& color, Json rectComp, int targetId,
              const std::string& method, const std::string& argument = "", int buttonId = 0);
inline Json ref(int id) { return Json{{"ref", id}}; }

// ---- the parts of the map ----
struct Mission;
struct Description {
    std::string file;
    uint64_t seed = 1;
    std::string hudTemplate;  // the level HUD the free-roam HUD is made from
    Json sky;
    Vec spawn;
    double spawnYaw = 0;
    Json world;  // town, highway, hills, park, lake, open ground
    Json tour;   // [x, z, speed] waypoints of the sightseeing drive the autopilot follows
    Json roadside;  // toll booths, gift slots, the car park, traffic
    std::vector<Mission> missions;
    static Description load(const std::string& file);
};

struct Mission {
    std::string kind;  // "stunt", "trial", "trap", "wreck", "race"
    std::string name, text, statement;
    Vec marker;
    std::vector<Vec> path;  // waypoints the rings are laid along
    double every = 60;      // metres between rings
    double time = 0;
    int target = 0;
    int reward = 0;
    double speedTarget = 0;
    bool unlocked = true;
    int targets = 0;  // destruction props
    // A race: laps of the path (closed when more than one), opponents on the grid, and
    // the pace of their pacers at tiers 0, 1, 2 (m/s).
    int laps = 1;
    int opponents = 0;
    std::vector<double> pace;
    int missionType() const;
    bool timed() const;
};

// The world; the models of its looks go into `models`.
Json buildWorld(const Description& d, Rng& rng, Files& models);
// The HUD object for the scene: ids of the mission panels are listed in HudIds.
Json buildHud(const Description& d);
Json buildMissions(const Description& d);
// Course and prop templates: file name (under resources/) and content.
std::vector<std::pair<std::string, Json>> buildTemplates(const Description& d, Rng& rng);
// Toll booths, gift slots, the car park and the traffic, and their templates.
Json buildRoadside(const Description& d, Files& models);
std::vector<std::pair<std::string, Json>> buildRoadsideTemplates(const Description& d, Files& models);
Json gemCounter();  // the HUD's gem balance

// Ids the HUD, the mission manager and the markers share (the HUD's own stay below 1000).
namespace ids {
constexpr int kMissionManager = 5000;
constexpr int kMissionPanel = 5001, kMissionTitle = 5002, kMissionDifficulty = 5003, kStartButton = 5004,
              kLockImage = 5005, kTimeBadge = 5006, kTimeLabel = 5007, kObjectivePanel = 5010,
              kObjectiveDescription = 5011, kObjectiveIcon = 5012, kTargetLabel = 5013, kStatement = 5014,
              kRewardLabel = 5015, kThumbnail = 5020 /* + type */, kTimer = 5040, kDestruction = 5041,
              kSpeedTrap = 5042, kScorePopup = 5043, kScoreCurrent = 5044, kScoreTarget = 5045, kCounter = 5046,
              kSkipButton = 5047, kSkipPopup = 5048, kRespawnButton = 5049, kLosePopup = 5050, kSpeedTrapList = 5051,
              kCompletePopup = 5060 /* + type */, kRewardText = 5080 /* + type */, kTargetText = 5100 /* + type */,
              kFade = 5120, kCanvasManager = 5121, kSpawnPoint = 5200, kMarker = 6000 /* + index */,
              kMarkerTransform = 6100 /* + index */, kRacePanel = 5052, kRacePlace = 5053, kRaceProgress = 5054;
constexpr int kTollBarrier = 8800 /* + index */, kGemsText = 8850;
constexpr int kTypes = 9;
}  // namespace ids

// The mission manager's types, in its order, and each type's picture (painted by the
// menu generator).
extern const char* const kTypeTitles[ids::kTypes];
inline std::string missionIcon(int type) { return std::string("Menu/Mission ") + kTypeTitles[type]; }

}  // namespace roamgen
