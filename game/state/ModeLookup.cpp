/*
 * Finds a mode's row by exact, case-sensitive name and hands out its two level numbers.
 */
#include "game/state/ModeLookup.h"

#include "engine/store/KeyValueStore.h"

namespace stunts::ModeLookup {

bool apply(const std::string& mode, int& modeValue, int& modeLimit) {
    struct Row {
        const char* name;
        int value, limit;
    };
    // Each value equals the limit of the row before, so the modes follow one another without gaps:
    // Ramp covers global levels 26 to 35.
    static const Row rows[] = {{"Classic", 0, 25}, {"Ramp", 25, 35}, {"Survival", 35, 45}, {"Gravity", 45, 55}};
    for (const Row& r : rows)
        if (mode == r.name) {
            modeValue = r.value;
            modeLimit = r.limit;
            return true;
        }
    return false;
}

bool applyStored(int& modeValue, int& modeLimit) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    return apply(s ? s->getString("ModeSelected", "") : std::string(), modeValue, modeLimit);
}

}  // namespace stunts::ModeLookup
