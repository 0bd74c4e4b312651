/*
 * Gives a test a temporary folder that goes away with its object, and a headless engine that reads
 * its scenes and resources from such a folder. Constructing the fixture resets the engine's log,
 * clock and random seed and points it at the folder before the loop is made. The test then writes
 * scenes or resources and steps the loop frame by frame.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace skytest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so tmpl holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error_code a failed removal is reported in ec instead of thrown out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace skytest

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace skytest {

EngineFixture::EngineFixture() {
    sky::Log::setEcho(false);
    sky::Log::clear();
    sky::Time::reset();
    sky::Random::seed(1);
    std::filesystem::create_directories(assets_.path() / "scenes");
    std::filesystem::create_directories(assets_.path() / "resources");
    sky::Resources::setAssetsDir(assets_.path());
    writeBuildList();
    sky::LoopOptions opts;
    opts.headless = true;
    loop_ = std::make_unique<sky::GameLoop>(opts);
}

EngineFixture::~EngineFixture() {
    // The loop goes first, while its assets folder is still set and still on disk.
    loop_.reset();
    sky::Resources::setAssetsDir(SKYWAY_ASSETS_DIR);
    sky::Time::reset();
}

void EngineFixture::writeScene(int index, const std::string& name, const nlohmann::json& scene) {
    std::string file = "scene" + std::to_string(index) + ".json";
    // The unnamed stream closes at the end of this statement, so the scene is on disk before the
    // build list is loaded.
    std::ofstream(assets_.path() / "scenes" / file) << scene.dump(1);
    build_.push_back({{"index", index}, {"name", name}, {"file", file}});
    writeBuildList();
}

void EngineFixture::writeResource(const std::string& name, const nlohmann::json& content) {
    auto p = assets_.path() / "resources" / (name + ".json");
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << content.dump(1);
    sky::Resources::clearCache();
}

void EngineFixture::writeBuildList() {
    auto p = assets_.path() / "scenes" / "build.json";
    std::ofstream(p) << nlohmann::json{{"scenes", build_}}.dump(1);
    sky::SceneManager::loadBuildList(p);
}

void EngineFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) loop_->frame(dt);
}

}  // namespace skytest
