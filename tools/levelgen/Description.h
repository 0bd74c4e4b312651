#pragma once
// The compact description of the career levels (assets/levels/levels.json): the sky sets
// and one entry per level (mode, length, pieces, difficulty, sky set, seed).
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelgen {

// A fault in the description file, with where it is ("levels[3].pieces: ...").
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Mode { Classic, Ramp, Survival, Gravity };
const char* modeName(Mode m);

// The pieces a course is built from.
enum class PieceKind { Straight, Curve, Banked, Chicane, Slope, Kicker, Ramp, Gap, Bumps, Bridge, HalfPipe };
const char* pieceName(PieceKind k);

// The hazards a level may put on its course.
enum class HazardKind { Hammer, Fan, Spinner, Barrier, LaunchPad, PushPad, DropBlocks, RollingBall };
const char* hazardName(HazardKind k);

struct SkySet {
    std::string name;
    std::vector<std::string> skies;  // sky materials; the level picks one at random
    std::string fogColor;
    double fogStart = 150, fogEnd = 800;
    std::string lightColor;
    double lightIntensity = 1.0;
    double lightPitch = 40;  // degrees below the horizon
};

struct LevelSpec {
    int level = 0;       // global level number, 1..55
    Mode mode = Mode::Classic;
    double length = 0;   // metres of course to aim for
    std::vector<PieceKind> pieces;  // the palette the course is drawn from
    int difficulty = 1;  // 1..10 within the mode
    std::string sky;     // a sky set name
    unsigned long long seed = 0;
    std::vector<HazardKind> hazards;  // the hazard palette; empty for none
    bool water = false;               // water under the biggest jump, with reset points

    std::string fileName() const;  // "level_07.json"
    int buildIndex() const { return level + 2; }
};

struct Description {
    std::map<std::string, SkySet> skySets;
    std::vector<LevelSpec> levels;

    // Throws DescriptionError naming the file and the faulty entry.
    static Description load(const std::filesystem::path& file);
    static Description parse(const std::string& text, const std::string& where);
    const SkySet& skySet(const LevelSpec& l) const { return skySets.at(l.sky); }
};

}  // namespace levelgen
