#pragma once
// A store file that cannot be read is never deleted: it is renamed next to itself
// (prefs.db -> prefs.db.corrupt-<date>-<time>), together with its -wal, -shm and
// -journal sidecars, so the player's data can still be looked at or recovered by hand.
#include <filesystem>
#include <string>

namespace sky {

// Logs an error naming both paths. Returns the new path of the main file; throws
// std::runtime_error (also logged) when the rename fails.
std::filesystem::path moveCorruptFileAside(const std::filesystem::path& file, const std::string& reason);

}  // namespace sky
