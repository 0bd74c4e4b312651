#pragma once
// The persistent data folder (--data-dir; default $XDG_DATA_HOME/skyway): the store
// file, the cross-promotion cache, analytics logs and screenshots live there.
#include <filesystem>

namespace sky {

class Paths {
public:
    static const std::filesystem::path& dataDir();
    static void setDataDir(const std::filesystem::path& dir);
    static std::filesystem::path defaultDataDir();
};

}  // namespace sky
