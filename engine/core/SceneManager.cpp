/*
 * Loads scenes from the build list and replaces the active one. loadScene and loadSceneAsync only
 * queue a load; processPendingSwitch later collects finished parses, drops failed ones and builds
 * the first scene that is ready and allowed to activate. loadSceneNow and loadSceneFile skip the
 * queue and switch inside the call. All paths read through parseFile and end in buildScene, which
 * destroys the old objects, builds and wakes the new ones, then tells the listeners. The state is
 * global to the process, and only the parsing of async loads runs on another thread.
 */
#include "engine/core/SceneManager.h"

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectReader.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"

namespace sky {
namespace {
using json = nlohmann::json;

// An empty `error` means `doc` is usable. contentBroken separates a bad file, which ends in a
// thrown ContentError, from a missing one, which queued loads and loadSceneNow only log.
struct Parsed {
    json doc;
    std::string error;  // file missing or unreadable
    bool contentBroken = false;
};

struct PendingLoad {
    int index = -1;
    std::string name;
    std::string file;
    std::shared_ptr<AsyncOperation> op;  // null for a plain loadScene
    // Valid only while a background parse hasn't been collected; a plain load fills `parsed`
    // directly.
    std::future<Parsed> parsing;
    std::optional<Parsed> parsed;
};

std::vector<BuildEntry> gBuild;
std::unique_ptr<Scene> gActive;
std::unique_ptr<Scene> gPersistent;
std::vector<PendingLoad> gLoads;  // at most one switches per frame: the first ready one
std::vector<std::pair<int, std::function<void(Scene&)>>> gListeners;
int gNextListener = 1;
bool gDeterministic = true;

std::filesystem::path scenesDir() { return Resources::assetsDir() / "scenes"; }

Parsed parseFile(const std::string& file) {
    Parsed p;
    std::error_code ec;
    // The error_code overload reports a failure through `ec` instead of throwing, so an unreadable
    // path becomes an ordinary load error.
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        p.error = "the scene file " + file + " does not exist or cannot be read";
        return p;
    }
    try {
        // Refuses folders and devices, and names line and column of a syntax error.
        p.doc = readContentFile(file);
    } catch (const ContentError& e) {
        p.error = e.what();
        p.contentBroken = true;
        return p;
    }
    if (!p.doc.is_object()) {
        p.error = file + ": not a valid scene file (a JSON object expected)";
        p.contentBroken = true;
    }
    return p;
}

void buildScene(const json& doc, const std::string& file, std::string name, int index) {
    // Old objects go first (their onDisable/onDestroy run), then the new scene wakes.
    if (gActive) gActive->destroyAll();
    auto scene = std::make_unique<Scene>(std::move(name), index);
    scene->setFile(file);
    if (auto s = doc.find("settings"); s != doc.end()) scene->setSettings(*s);
    LoadContext ctx;
    ctx.file = file;
    ObjectReader reader(ctx);
    // The new scene becomes active before its objects are built, so code that asks for
    // activeScene() meanwhile gets this one. The old Scene is freed here, and references to it
    // end.
    gActive = std::move(scene);
    if (auto objs = doc.find("objects"); objs != doc.end()) {
        if (!objs->is_array()) ctx.failGot("\"objects\" must be an array", *objs);
        for (size_t i = 0; i < objs->size(); ++i) {
            const json& o = (*objs)[i];
            if (!o.is_object()) {
                KeyScope at(ctx, "objects");
                KeyScope item(ctx, i);
                ctx.objectPath.clear();
                ctx.fieldName.clear();
                ctx.failGot("expected an object", o);
            }
            gActive->adoptRoot(reader.build(o));
        }
    }
    // The complete root list must be in the context before finish() runs, and activation comes
    // after both, so hooks wake in a fully read scene.
    for (auto& r : gActive->roots()) ctx.roots.push_back(r.get());
    reader.finish();
    std::vector<GameObject*> roots = ctx.roots;
    for (GameObject* r : roots)
        if (!r->destroyed()) World::activateTree(*r);
    Log::debug("scene loaded: " + gActive->name() + " (" + std::to_string(index) + ")");
    // Iterates over a copy because a listener may add or remove listeners. One removed during the
    // loop is still called this time, and one added waits for the next scene.
    auto listeners = gListeners;
    for (auto& [id, l] : listeners) l(*gActive);
}

// Queues a load and returns false only when the build list has no such entry. Index and name are
// copied out of the entry, so replacing the build list later doesn't affect a queued load. A
// missing or broken file shows up when the queue is processed.
bool startLoad(const BuildEntry* e, std::shared_ptr<AsyncOperation> op, bool background, const std::string& what) {
    if (!e) {
        std::string msg = "Scene " + what + " couldn't be loaded because it has not been added to the build list";
        Log::error(msg);
        if (op) op->fail(msg);
        return false;
    }
    PendingLoad l;
    l.index = e->index;
    l.name = e->name;
    l.file = (scenesDir() / e->file).string();
    l.op = op;
    // std::async gives the worker its own copy of the path, so moving `l` into the queue doesn't
    // disturb it.
    if (background) l.parsing = std::async(std::launch::async, parseFile, l.file);
    else l.parsed = parseFile(l.file);
    gLoads.push_back(std::move(l));
    return true;
}
}  // namespace

namespace {
// The build list file: {"scenes": [{"index": 0, "name": "Boot", "file": "boot.json"}, ...]}.
struct BuildListFile {
    struct Scene {
        static void reflect(RecordBuilder<Scene>& r) {
            r.field("index", &Scene::index).required();
            r.field("name", &Scene::name).required();
            r.field("file", &Scene::file).required();
        }
        int index = 0;
        std::string name, file;
    };
    std::vector<Scene> scenes;
    static void reflect(RecordBuilder<BuildListFile>& r) { r.field("scenes", &BuildListFile::scenes).required(); }
};
}  // namespace

void SceneManager::loadBuildList(const std::filesystem::path& path) {
    BuildListFile list;
    readContent(list, readContentFile(path), path.string());
    // Entries gather in a local list and reach gBuild only at the end, so an exception on the way
    // leaves the previous build list in place.
    std::vector<BuildEntry> entries;
    for (size_t i = 0; i < list.scenes.size(); ++i) {
        const auto& s = list.scenes[i];
        // Used only as a check: a name with ".." or an absolute path gives an empty result, so the
        // later join with scenesDir() gets a plain relative name.
        if (Resources::safeJoin(scenesDir(), s.file).empty())
            failContent(path.string(), "scenes[" + std::to_string(i) + "].file", "bad scene file name \"" + s.file + "\"");
        entries.push_back({s.index, s.name, s.file});
    }
    gBuild = std::move(entries);
}

const std::vector<BuildEntry>& SceneManager::buildList() { return gBuild; }
int SceneManager::sceneCountInBuildSettings() { return (int)gBuild.size(); }

// With duplicate indexes the first entry wins. The pointer leads into gBuild and ends when
// loadBuildList replaces the list.
const BuildEntry* SceneManager::entry(int index) {
    for (auto& e : gBuild)
        if (e.index == index) return &e;
    return nullptr;
}
const BuildEntry* SceneManager::entry(std::string_view name) {
    for (auto& e : gBuild)
        if (e.name == name) return &e;
    return nullptr;
}

// Creates an empty scene with index -1 when none is loaded, so callers get a reference at any
// time. It is good only until the next switch or reset().
Scene& SceneManager::activeScene() {
    if (!gActive) gActive = std::make_unique<Scene>("Untitled", -1);
    return *gActive;
}

Scene& SceneManager::persistentScene() {
    if (!gPersistent) gPersistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *gPersistent;
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    if (gActive) out.push_back(gActive.get());
    if (gPersistent) out.push_back(gPersistent.get());
    return out;
}

void SceneManager::loadScene(int i) { startLoad(entry(i), nullptr, false, "with build index " + std::to_string(i)); }
void SceneManager::loadScene(std::string_view n) { startLoad(entry(n), nullptr, false, "'" + std::string(n) + "'"); }

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int i) {
    auto op = std::make_shared<AsyncOperation>();
    startLoad(entry(i), op, true, "with build index " + std::to_string(i));
    return op;
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view n) {
    auto op = std::make_shared<AsyncOperation>();
    startLoad(entry(n), op, true, "'" + std::string(n) + "'");
    return op;
}

// The active scene's objects are destroyed before this returns. Loads already queued stay queued
// and can still switch afterwards.
bool SceneManager::loadSceneNow(int i) {
    const BuildEntry* e = entry(i);
    if (!e) {
        Log::error("Scene with build index " + std::to_string(i) + " couldn't be loaded: not in the build list");
        return false;
    }
    std::string file = (scenesDir() / e->file).string();
    Parsed p = parseFile(file);
    if (p.contentBroken) throw ContentError(p.error);
    if (!p.error.empty()) {
        Log::error(p.error);
        return false;
    }
    buildScene(p.doc, file, e->name, e->index);
    return true;
}

bool SceneManager::loadSceneNow(std::string_view n) {
    const BuildEntry* e = entry(n);
    if (!e) {
        Log::error("Scene '" + std::string(n) + "' couldn't be loaded: not in the build list");
        return false;
    }
    return loadSceneNow(e->index);
}

// Needs no build list entry, and unlike loadSceneNow it throws for a missing file too.
void SceneManager::loadSceneFile(const std::filesystem::path& file, std::string name, int index) {
    Parsed p = parseFile(file.string());
    if (!p.error.empty()) throw ContentError(p.error);
    buildScene(p.doc, file.string(), std::move(name), index);
}

void SceneManager::pollAsync() {
    for (auto& l : gLoads) {
        if (l.parsed || !l.parsing.valid()) continue;
        // In deterministic mode this test is skipped and get() below blocks until the parse ends,
        // so the frame in which a load becomes ready doesn't depend on disk speed.
        if (!gDeterministic && l.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
        l.parsed = l.parsing.get();
        if (l.op) {
            if (l.parsed->error.empty()) {
                // Parsed but not yet switched: progress stays at 0.9 until processPendingSwitch
                // has built the scene and calls complete().
                l.op->setProgress(0.9f);
            } else if (!l.parsed->contentBroken) {
                l.op->fail(l.parsed->error);
                Log::error("Scene with build index " + std::to_string(l.index) + " couldn't be loaded: " + l.parsed->error);
            }
        }
    }
}

// Looks only at parses already collected; a background parse that has just finished counts after
// the next pollAsync().
bool SceneManager::switchPending() {
    for (auto& l : gLoads)
        if (l.parsed && l.parsed->error.empty() && (!l.op || l.op->allowSceneActivation)) return true;
    return false;
}

void SceneManager::processPendingSwitch() {
    pollAsync();
    // Failed loads are dropped; broken content stops the program.
    for (auto it = gLoads.begin(); it != gLoads.end();) {
        if (it->parsed && !it->parsed->error.empty()) {
            if (it->parsed->contentBroken) {
                // The message is copied because erase() destroys it, and the entry goes before the
                // throw so a later call doesn't meet it again.
                std::string msg = it->parsed->error;
                gLoads.erase(it);
                throw ContentError(msg);
            }
            // Loads with an operation were already logged by pollAsync().
            if (!it->op) Log::error("Scene with build index " + std::to_string(it->index) + " couldn't be loaded: " + it->parsed->error);
            it = gLoads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = gLoads.begin(); it != gLoads.end(); ++it) {
        // A held load doesn't block those behind it: if the first waits for allowSceneActivation
        // and the second is ready, the second switches now and the first stays queued.
        if (!it->parsed || (it->op && !it->op->allowSceneActivation)) continue;
        // Taken out of the queue before building, because hooks and listeners may start loads, and
        // a push_back into gLoads could invalidate `it`.
        PendingLoad l = std::move(*it);
        gLoads.erase(it);
        buildScene(l.parsed->doc, l.file, l.name, l.index);
        if (l.op) l.op->complete();
        return;
    }
}

int SceneManager::addSceneLoadedListener(std::function<void(Scene&)> listener) {
    // Ids count up from 1 and aren't reused after a removal.
    gListeners.emplace_back(gNextListener, std::move(listener));
    return gNextListener++;
}

void SceneManager::removeSceneLoadedListener(int id) {
    std::erase_if(gListeners, [&](const auto& l) { return l.first == id; });
}

void SceneManager::setDeterministic(bool on) { gDeterministic = on; }

void SceneManager::reset() {
    // Waits for running parses before dropping their entries. The build list, the listeners and
    // the deterministic setting survive a reset.
    for (auto& l : gLoads)
        if (l.parsing.valid()) l.parsing.wait();
    gLoads.clear();
    // Both scenes are emptied before either is freed, so a hook in one can still reach the other.
    if (gActive) gActive->destroyAll();
    if (gPersistent) gPersistent->destroyAll();
    gActive.reset();
    gPersistent.reset();
}

}  // namespace sky
