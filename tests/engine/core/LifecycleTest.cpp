/*
 * Drives small scenes through the engine frame by frame and checks which component hooks run, in
 * what order and in which frame. Scenes are built as JSON, written through the fixture and loaded,
 * then probes append "label.hook" strings to a shared list that the tests compare with the
 * expected order. Other cases follow objects through delayed and immediate destruction, scene
 * changes and failed loads. The list outlives a test, so it is cleared before each one, and again
 * mid-test where earlier events would blur a check.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

using namespace sky;
using skytest::events;
using skytest::Probe;
using nlohmann::json;

// Creates one probed object from inside its first update.
class Spawner : public Component {
    SKY_TYPE(Spawner, Component)
public:
    void update() override {
        // update runs each frame, so without this guard a new "b" would appear every time.
        if (spawned_) return;
        spawned_ = true;
        GameObject* b = createGameObject("b");
        // addComponent wakes the probe before the label is assigned, so its awake and onEnable are
        // logged under the default label "p".
        b->addComponent<Probe>()->label = "b";
    }

private:
    bool spawned_ = false;
};

SKY_REGISTER(Spawner) {}

namespace {
// Events carry the label, not the object name. Keys in extra are merged at the top level and
// replace equal keys, so an extra "components" would drop the probe rather than add to it.
json probeObject(const std::string& name, const std::string& label, json extra = json::object()) {
    json o = {{"name", name}, {"components", json::array({{{"type", "Probe"}, {"fields", {{"label", label}}}}})}};
    o.update(extra);
    return o;
}

// Keeps the events that end in suffix, in their recorded order: "start" picks one hook across
// objects, "good.update" one hook of one object.
std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : events())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { events().clear(); }
    skytest::EngineFixture f;
};
}  // namespace

TEST_F(Lifecycle, SceneLoadWakesEverythingBeforeAnyStart) {
    // Two roots, a and c, with b under a. The expected order is depth first, with awake and
    // onEnable paired per object.
    f.writeScene(0, "A", {{"objects", {probeObject("a", "a", {{"children", {probeObject("b", "b")}}}), probeObject("c", "c")}}});
    ASSERT_TRUE(SceneManager::loadSceneNow(0));
    EXPECT_EQ(events(), (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "c.awake", "c.onEnable"}));
    f.frames(1);
    EXPECT_EQ(only("start"), (std::vector<std::string>{"a.start", "b.start", "c.start"}));
    EXPECT_EQ(only("update").size(), 3u);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    f.writeScene(0, "A", {{"objects", {probeObject("a", "a", {{"active", false}})}}});
    SceneManager::loadSceneNow(0);
    f.frames(2);
    EXPECT_TRUE(events().empty());
    // Taken from the scene's roots because GameObject::find skips inactive objects.
    GameObject* a = SceneManager::activeScene().roots()[0].get();
    a->setActive(true);
    a->setActive(false);
    a->setActive(true);
    f.frames(1);
    // One awake for two activations, while onEnable and onDisable follow each switch. start waits
    // for the frame.
    EXPECT_EQ(events(), (std::vector<std::string>{"a.awake", "a.onEnable", "a.onDisable", "a.onEnable", "a.start", "a.update"}));
}

TEST_F(Lifecycle, InstantiateRunsAwakeAndOnEnableBeforeReturningAndStartNextFrame) {
    f.writeResource("thing", {{"template", probeObject("thing", "t")}});
    f.writeScene(0, "A", {{"objects", json::array()}});
    SceneManager::loadSceneNow(0);
    auto tpl = Resources::load<Template>("thing");
    ASSERT_TRUE(tpl);
    // glm::quat takes w first, so this is the identity rotation.
    GameObject* g = instantiate(*tpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(events(), (std::vector<std::string>{"t.awake", "t.onEnable"}));
    EXPECT_EQ(g->name(), "thing(Clone)");
    EXPECT_EQ(g->transform().position(), glm::vec3(1, 2, 3));
    f.frames(1);
    EXPECT_EQ(only("start").size(), 1u);
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    f.writeScene(0, "A", {{"objects", json::array()}});
    SceneManager::loadSceneNow(0);
    GameObject* a = createGameObject("a");
    a->addComponent<Probe>()->label = "a";
    a->addComponent<Spawner>();
    // Drops the wake events of "a" and its probe, so the next check sees one frame's events alone.
    events().clear();
    f.frames(1);  // the spawner's first update creates "b"
    ASSERT_NE(GameObject::find("b"), nullptr);
    // woken at once (before its label is set), but neither started nor updated in the frame that made it
    EXPECT_EQ(events(), (std::vector<std::string>{"a.start", "a.update", "p.awake", "p.onEnable"}));
    events().clear();
    f.frames(1);
    EXPECT_EQ(only("start"), (std::vector<std::string>{"b.start"}));
    EXPECT_EQ(only("update"), (std::vector<std::string>{"a.update", "b.update"}));
}

TEST_F(Lifecycle, DeferredDestroyEmptiesRefsAtEndOfFrame) {
    f.writeScene(0, "A", {{"objects", {probeObject("a", "a")}}});
    SceneManager::loadSceneNow(0);
    f.frames(1);
    GameObject* a = GameObject::find("a");
    // One Ref to the object and one to its component, as both must empty when the object goes.
    Ref<GameObject> ref(a);
    Ref<Probe> pref(a->getComponent<Probe>());
    destroy(*a);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    f.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(GameObject::find("a"), nullptr);
    EXPECT_EQ(only("onDestroy"), (std::vector<std::string>{"a.onDestroy"}));
    // An emptied Ref throws on access instead of following a dead pointer.
    EXPECT_THROW(pref->Bump(), NullRefError);
}

TEST_F(Lifecycle, DestroyWithDelayUsesScaledTime) {
    f.writeScene(0, "A", {{"objects", {probeObject("a", "a")}}});
    SceneManager::loadSceneNow(0);
    Ref<GameObject> a(GameObject::find("a"));
    destroy(*a, 0.5f);
    // At 1/60 s a frame, 20 frames make 0.33 s, short of the 0.5 s delay; 15 more bring it to 0.58
    // s.
    f.frames(20);
    EXPECT_TRUE(a);
    f.frames(15);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateIsSafe) {
    f.writeScene(0, "A", {{"objects", {probeObject("a", "a"), probeObject("b", "b")}}});
    SceneManager::loadSceneNow(0);
    f.frames(1);
    Ref<GameObject> b(GameObject::find("b"));
    destroyImmediate(*b);
    // Unlike destroy, the Ref is empty as soon as the call returns, with no frame run in between.
    EXPECT_FALSE(b);
    f.frames(2);
    // The first frame updates both objects, the two after it only "a".
    EXPECT_EQ(only("update"), (std::vector<std::string>{"a.update", "b.update", "a.update", "a.update"}));
}

TEST_F(Lifecycle, ThrowingHookIsLoggedAndFrameGoesOn) {
    f.writeScene(0, "A", {{"objects", {probeObject("bad", "bad", {{"children", {probeObject("good", "good")}}})}}});
    SceneManager::loadSceneNow(0);
    // Set on the live component because the flag is not among Probe's registered fields. The child
    // "good" must still update in both frames although its parent throws.
    GameObject::find("bad")->getComponent<Probe>()->throwInUpdate = true;
    f.frames(2);
    EXPECT_EQ(only("good.update").size(), 2u);
    EXPECT_TRUE(Log::contains("exception in update of Probe on bad: boom"));
}

TEST_F(Lifecycle, DontDestroyOnLoadKeepsObjectAcrossLoads) {
    f.writeScene(0, "A", {{"objects", {probeObject("keep", "keep"), probeObject("lose", "lose")}}});
    f.writeScene(1, "B", {{"objects", {probeObject("new", "new")}}});
    SceneManager::loadSceneNow(0);
    dontDestroyOnLoad(*GameObject::find("keep"));
    SceneManager::loadScene("B");
    // loadScene only asks for the change; the frame carries it out.
    f.frames(1);
    EXPECT_EQ(SceneManager::activeScene().name(), "B");
    EXPECT_NE(GameObject::find("keep"), nullptr);
    EXPECT_EQ(GameObject::find("lose"), nullptr);
    EXPECT_NE(GameObject::find("new"), nullptr);
    // The kept object must not see onDestroy, even though its scene went away.
    EXPECT_EQ(only("onDestroy"), (std::vector<std::string>{"lose.onDestroy"}));
}

TEST_F(Lifecycle, AsyncLoadReportsProgressAndWaitsForActivation) {
    f.writeScene(0, "A", {{"objects", json::array()}});
    f.writeScene(1, "B", {{"objects", {probeObject("b", "b")}}});
    SceneManager::loadSceneNow(0);
    auto op = SceneManager::loadSceneAsync(1);
    // Must be cleared before the first frame runs, or the load could activate as soon as it is
    // ready.
    op->allowSceneActivation = false;
    // The limit of 200 frames turns a stuck load into a failed check instead of an endless loop.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) f.frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Progress holds at 0.9 while activation is withheld, and further frames must not complete the
    // load.
    f.frames(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene().name(), "A");
    op->allowSceneActivation = true;
    f.frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
}

TEST_F(Lifecycle, AsyncLoadOfMissingSceneFileFailsWithLogLine) {
    f.writeScene(0, "A", {{"objects", json::array()}});
    SceneManager::loadSceneNow(0);
    // The scene was listed and loaded once, so index 0 is still known and the failure comes from
    // reading the file.
    std::filesystem::remove(f.assets() / "scenes" / "scene0.json");
    auto op = SceneManager::loadSceneAsync(0);
    for (int i = 0; i < 200 && !op->isDone(); ++i) f.frames(1);
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(Log::contains("Scene with build index 0 couldn't be loaded"));
    // An index with no scene behind it fails at once, without a frame.
    auto missing = SceneManager::loadSceneAsync(42);
    EXPECT_TRUE(missing->failed());
}

TEST_F(Lifecycle, BrokenContentNamesFileObjectAndField) {
    // "counter" is an int field, so the text "many" cannot be read into it.
    f.writeScene(0, "A", {{"objects", {{{"name", "x"}, {"components", {{{"type", "Probe"}, {"fields", {{"counter", "many"}}}}}}}}}});
    f.writeScene(1, "B", {{"objects", {{{"name", "y"}, {"components", {{{"type", "NoSuchThing"}}}}}}}});
    try {
        SceneManager::loadSceneNow(0);
        // Reached when the load wrongly succeeds; FAIL returns from the test.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scene0.json, object \"x\", field \"Probe.counter\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(SceneManager::loadSceneNow(1), ContentError);
}
