#pragma once
// Writes a generator's files (relative name -> text) under a folder, making the folders
// they need, and lists each with its size. Returns 0, or 1 after saying which file failed.
#include <filesystem>
#include <map>
#include <string>

namespace toolmodel {

int writeFiles(const std::map<std::string, std::string>& files, const std::filesystem::path& folder);

}  // namespace toolmodel
