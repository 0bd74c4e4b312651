#pragma once
// The cross-promotion cache file in the data folder: one JOV_Data graph in the binary
// remoting format, replaced whole on every save (a crash mid-write leaves the old file).
#include <filesystem>
#include <optional>
#include <string>

#include "game/crosspromo/JOV_Lib/JOV_Data.h"

namespace stunts::JOV_Lib {

class JOV_Ads {
public:
    static constexpr const char* kFileName = "JOV_SettingsFile.jov";

    static std::filesystem::path filePath();  // data folder + "/JOV_SettingsFile.jov"

    // "" on success, else what failed; the previous file is then left as it was.
    static std::string SaveJOV_DataFile(const JOV_Data& data);
    // The same into `path`; touches nothing global, so a worker thread may run it.
    static std::string SaveJOV_DataFile(const JOV_Data& data, const std::filesystem::path& path);

    // Nothing when there is no cache file. A file that cannot be read or whose root is
    // not a JOV_Data also gives nothing, with the reason in `error` (and the log).
    static std::optional<JOV_Data> GetData();
    static std::optional<JOV_Data> GetData(std::string& error);
};

}  // namespace stunts::JOV_Lib
