#pragma once
// Shared test helpers: a fresh temporary data folder per test.
#include <filesystem>
#include <string>

namespace skytest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace skytest
