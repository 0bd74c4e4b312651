#pragma once
// The career scenes by build index: the first-run level (2) and the 55 levels (3..57)
// with the mode each belongs to by the level numbering.
#include <ostream>
#include <string>
#include <vector>

namespace levelstest {

struct LevelCase {
    int buildIndex = 0;
    std::string mode;  // "Classic", "Ramp", "Survival", "Gravity"; empty for the first run
    int level = 0;     // global level number; 0 for the first run
    int car = 0;       // the stored "CarSelected"
    bool firstRun() const { return buildIndex == 2; }
    std::string label() const { return firstRun() ? "First Run" : "Level " + std::to_string(level); }
};

inline void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.label() << " (build index " << c.buildIndex << ", car " << c.car << ")";
}

inline std::string modeOf(int level) {
    if (level <= 25) return "Classic";
    if (level <= 35) return "Ramp";
    if (level <= 45) return "Survival";
    return "Gravity";
}

inline std::vector<LevelCase> careerLevels(bool withFirstRun, int car = 0) {
    std::vector<LevelCase> out;
    if (withFirstRun) out.push_back({2, "", 0, car});
    for (int n = 1; n <= 55; ++n) out.push_back({n + 2, modeOf(n), n, car});
    return out;
}

// Every level with each of the other cars of the garage.
inline std::vector<LevelCase> levelsWithOtherCars(int cars) {
    std::vector<LevelCase> out;
    for (int car = 1; car < cars; ++car)
        for (const LevelCase& c : careerLevels(false, car)) out.push_back(c);
    return out;
}

}  // namespace levelstest
