/*
 * Brings object trees into a running scene and takes them out again. instantiate builds a tree
 * detached, from a template or by writing a live object to JSON and reading it back, then names
 * it, hands it to its parent or the active scene, and activates it last. Ownership moves with the
 * unique_ptr, so callers get a raw pointer to a tree that the parent or scene owns.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sky {
namespace {
GameObject* place(std::unique_ptr<GameObject> g, Transform* parent) {
    GameObject* raw = g.get();
    if (parent) parent->gameObject().adoptChild(std::move(g));
    else SceneManager::activeScene().adoptRoot(std::move(g));
    World::activateTree(*raw);
    return raw;
}

GameObject* placeAt(std::unique_ptr<GameObject> g, const glm::vec3& pos, const glm::quat& rot, Transform* parent) {
    // Kept before the move, since g is empty once the tree is adopted.
    GameObject* raw = g.get();
    if (parent) parent->gameObject().adoptChild(std::move(g));
    else SceneManager::activeScene().adoptRoot(std::move(g));
    // Posed after adoption and before activation, so what runs on activation already finds the
    // object in place.
    raw->transform().setPosition(pos);
    raw->transform().setRotation(rot);
    World::activateTree(*raw);
    return raw;
}

std::unique_ptr<GameObject> copyOf(const GameObject& original) {
    SaveContext save;
    nlohmann::json j = ObjectWriter::write(original, save);
    LoadContext load;
    load.file = "copy of " + original.path();
    // The reader needs the writer's tables to look up what the JSON names by index.
    load.externals = save.externals;
    load.assets = save.assets;
    ObjectReader reader(load);
    auto g = reader.build(j);
    load.roots = {g.get()};
    // Fields load only now, when the ids in the copy are registered, so inner references find the
    // copies.
    reader.finish();
    g->setName(original.name() + "(Clone)");
    return g;
}
}  // namespace

GameObject* instantiate(const Template& tpl, Transform* parent) {
    auto g = tpl.build();
    g->setName(tpl.resourceName() + "(Clone)");
    return place(std::move(g), parent);
}

GameObject* instantiate(const Template& tpl, const glm::vec3& p, const glm::quat& r, Transform* parent) {
    auto g = tpl.build();
    g->setName(tpl.resourceName() + "(Clone)");
    return placeAt(std::move(g), p, r, parent);
}

GameObject* instantiate(const GameObject& original, Transform* parent) { return place(copyOf(original), parent); }

GameObject* instantiate(const GameObject& original, const glm::vec3& p, const glm::quat& r, Transform* parent) {
    return placeAt(copyOf(original), p, r, parent);
}

GameObject* createGameObject(std::string name) { return SceneManager::activeScene().createObject(std::move(name)); }

void destroy(Object& target, float delay) { World::destroyLater(target, delay); }
void destroyImmediate(Object& target) { World::destroyNow(target); }

void dontDestroyOnLoad(GameObject& object) {
    // The whole tree moves: passing a child takes its root and siblings along.
    GameObject* root = object.root();
    Scene* from = root->scene();
    Scene& keep = SceneManager::persistentScene();
    if (!from || from == &keep) return;
    keep.adoptRoot(from->releaseRoot(root));
}

}  // namespace sky
