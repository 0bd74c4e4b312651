#pragma once
// A loaded scene: its root objects (owned, in order), its build index and name, and the
// scene-wide settings from its file (sky, fog, light...) that other layers read.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sky {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& file() const { return file_; }
    void setFile(std::string f) { file_ = std::move(f); }

    // Creates an empty active object at the root of this scene (hooks run at once).
    GameObject* createObject(std::string name);
    GameObject* adoptRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> releaseRoot(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    const nlohmann::json& settings() const;
    void setSettings(const nlohmann::json& s);

    // Destroys every object (onDisable/onDestroy run) and frees them.
    void destroyAll();

private:
    std::string name_;
    int buildIndex_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unique_ptr<nlohmann::json> settings_;
};

}  // namespace sky
