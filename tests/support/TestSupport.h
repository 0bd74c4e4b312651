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

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/app/GameLoop.h"

namespace skytest {

// A headless engine over a temporary assets folder: scenes and resources are written by
// the test, frames advance by 1/60 s.
class EngineFixture {
public:
    EngineFixture();
    ~EngineFixture();

    void writeScene(int index, const std::string& name, const nlohmann::json& scene);
    void writeResource(const std::string& name, const nlohmann::json& content);
    void writeBuildList();  // after every writeScene
    void frames(int n, float dt = 1.0f / 60.0f);
    sky::GameLoop& loop() { return *loop_; }
    const std::filesystem::path& assets() const { return assets_.path(); }

private:
    TempDir assets_;
    nlohmann::json build_ = nlohmann::json::array();
    std::unique_ptr<sky::GameLoop> loop_;
};

}  // namespace skytest
