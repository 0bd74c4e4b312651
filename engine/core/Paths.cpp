/*
 * Keeps one process-wide data folder: dataDir() fills it from the environment on first use unless
 * setDataDir() has already set it.
 */
#include "engine/core/Paths.h"

#include <cstdlib>

namespace sky {
namespace {
std::filesystem::path gDataDir;
}

const std::filesystem::path& Paths::dataDir() {
    if (gDataDir.empty()) gDataDir = defaultDataDir();
    return gDataDir;
}

void Paths::setDataDir(const std::filesystem::path& dir) { gDataDir = dir; }

std::filesystem::path Paths::defaultDataDir() {
    // A variable that is set but blank counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "skyway";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "skyway";
    return std::filesystem::current_path() / "skyway-data";
}

}  // namespace sky
