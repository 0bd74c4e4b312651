#pragma once
// The build list (assets/scenes/build.json) and scene loading. A load replaces every
// object except the kept-alive ones; the switch happens at the end of the frame.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Scene;

// A background load: progress rises to 0.9 while the file is read and parsed, then waits
// for activation (allowSceneActivation) and becomes 1 with isDone once the scene is live.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

    // For the scene manager.
    void setProgress(float p) { progress_ = p; }
    void complete() { progress_ = 1.0f, done_ = true; }
    void fail(std::string error) { failed_ = true, done_ = true, error_ = std::move(error); }

private:
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

struct BuildEntry {
    int index = 0;
    std::string name;
    std::string file;  // relative to assets/scenes/
};

class SceneManager {
public:
    static void loadBuildList(const std::filesystem::path& buildJson);
    static const std::vector<BuildEntry>& buildList();
    static int sceneCountInBuildSettings();
    static const BuildEntry* entry(int index);
    static const BuildEntry* entry(std::string_view name);

    static Scene& activeScene();
    static Scene& persistentScene();  // objects kept by dontDestroyOnLoad
    static std::vector<Scene*> loadedScenes();

    // Switch at the end of this frame.
    static void loadScene(int buildIndex);
    static void loadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);

    // Immediate load (scenarios, tests, start-up). Throws ContentError on broken content;
    // returns false (with a log line) when the index or file does not exist.
    static bool loadSceneNow(int buildIndex);
    static bool loadSceneNow(std::string_view name);
    // Loads a scene file that is not in the build list (tests, tools).
    static void loadSceneFile(const std::filesystem::path& file, std::string name, int buildIndex = -1);

    // Loop: polls background loads (start of frame) and performs a pending switch (end).
    static void pollAsync();
    static void processPendingSwitch();
    static bool switchPending();

    // Runs after every scene switch (systems reset their per-scene state).
    static int addSceneLoadedListener(std::function<void(Scene&)> listener);
    static void removeSceneLoadedListener(int id);

    // Headless runs wait for a background read at the next poll, so a load takes the same
    // number of frames on every run; windowed runs never block a frame.
    static void setDeterministic(bool on);

    static void reset();  // drops every scene (shutdown, tests)
};

}  // namespace sky
