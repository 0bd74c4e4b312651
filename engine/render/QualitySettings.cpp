/*
 * Stores the global quality level and its display names, logging real changes only.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sky {

void QualitySettings::setQualityLevel(int level, bool) {
    // Level 7 becomes 2 and -1 becomes 0, keeping the names() lookup in range.
    int clamped = std::clamp(level, 0, 2);
    if (clamped != level_) Log::debug("quality level " + std::to_string(clamped) + " (" + names()[clamped] + ")");
    level_ = clamped;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n = {"Low", "Medium", "High"};
    return n;
}

}  // namespace sky
