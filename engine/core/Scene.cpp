/*
 * Owns a scene's root objects and moves them in and out by unique_ptr. createObject adopts a root
 * and activates it at once, while adoptRoot leaves activation to the caller, so a loader can build
 * a whole scene before waking it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sky {

Scene::Scene(std::string name, int buildIndex)
    : name_(std::move(name)), buildIndex_(buildIndex), settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

Scene::~Scene() { destroyAll(); }

GameObject* Scene::createObject(std::string name) {
    GameObject* g = adoptRoot(std::make_unique<GameObject>(std::move(name)));
    World::activateTree(*g);
    return g;
}

GameObject* Scene::adoptRoot(std::unique_ptr<GameObject> root, int index) {
    GameObject* g = root.get();
    g->parent_ = nullptr;
    g->refreshActiveInHierarchy();
    g->setScene(this);
    // A negative index, or one past the end, appends.
    if (index < 0 || index > (int)roots_.size()) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
    return g;
}

// Ownership passes to the caller; an object that isn't a root of this scene gives null and changes
// nothing.
std::unique_ptr<GameObject> Scene::releaseRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    out->setScene(nullptr);
    return out;
}

const nlohmann::json& Scene::settings() const { return *settings_; }
void Scene::setSettings(const nlohmann::json& s) { *settings_ = s; }

void Scene::destroyAll() {
    std::vector<GameObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    // Walks copied pointers, so a hook that changes roots_ can't invalidate the loop.
    for (GameObject* r : roots) World::destroyNow(*r);
    roots_.clear();
    World::releaseGraveyard();
}

}  // namespace sky
