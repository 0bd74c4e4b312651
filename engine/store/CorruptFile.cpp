/*
 * Gives an unreadable store file a free name beside the old one and renames it there with its
 * sidecars, which clears the original path for a new store. The database connection has to be
 * closed first, as openOrRecover() does before it calls this.
 */
#include "engine/store/CorruptFile.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/core/Log.h"

namespace sky {

namespace {

// Local time, ordered from year to second so that the names sort by age.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    // Appends to the whole name, extension included, as SQLite names its sidecars: prefs.db gives
    // prefs.db-wal.
    return std::filesystem::path(file.string() + suffix);
}

}  // namespace

std::filesystem::path moveCorruptFileAside(const std::filesystem::path& file, const std::string& reason) {
    namespace fs = std::filesystem;
    const std::string stem = file.string() + ".corrupt-" + timestamp();
    // Two bad files in one second must not overwrite each other.
    fs::path target = stem;
    // A leftover -wal also makes a name taken, since rename() would replace it. The second file in
    // a second ends in -2.
    for (int n = 2; fs::exists(target) || fs::exists(withSuffix(target, "-wal")); ++n)
        target = stem + "-" + std::to_string(n);
    try {
        fs::rename(file, target);
        // The main file has already moved by now, so a failure here throws with the set split
        // between both names.
        for (const char* sidecar : {"-wal", "-shm", "-journal"})
            if (fs::exists(withSuffix(file, sidecar))) fs::rename(withSuffix(file, sidecar), withSuffix(target, sidecar));
    } catch (const fs::filesystem_error& e) {
        const std::string message = "the store file " + file.string() + " is unreadable (" + reason +
                                    ") and cannot be moved aside to " + target.string() + ": " + e.code().message();
        Log::error(message);
        throw std::runtime_error(message);
    }
    Log::error("store file " + file.string() + " is not a readable store (" + reason + "); moved it to " +
               target.string() + " and started an empty store");
    return target;
}

}  // namespace sky
