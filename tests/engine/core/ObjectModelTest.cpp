/*
 * Checks how game objects are copied, searched, messaged and placed, plus the random and time
 * services they use. Each test starts with an empty loaded scene and builds its objects in code.
 * Most checks read the result straight after the call, while the time test steps frames through
 * the fixture.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace sky;
using skytest::Probe;
using nlohmann::json;

namespace {
class ObjectModel : public ::testing::Test {
protected:
    // The event list is shared between tests, so it is emptied here. The scene gives
    // createGameObject a place to put its objects.
    void SetUp() override {
        skytest::events().clear();
        f.writeScene(0, "A", {{"objects", json::array()}});
        SceneManager::loadSceneNow(0);
    }
    skytest::EngineFixture f;
};
}  // namespace

TEST_F(ObjectModel, InstantiateRemapsReferencesInsideTheCopy) {
    GameObject* outside = createGameObject("outside");
    GameObject* root = createGameObject("root");
    GameObject* child = createGameObject("child");
    child->transform().setParent(&root->transform());
    auto* p = root->addComponent<Probe>();
    auto* q = child->addComponent<Probe>();
    // References of three kinds: to a child object, to a component on that child, and from the
    // child to an object outside the tree.
    p->other = child;
    p->peer = q;
    q->other = outside;
    p->counter = 7;

    GameObject* copy = instantiate(*root);
    auto* cp = copy->getComponent<Probe>();
    GameObject* cchild = copy->findChild("child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(cp->counter, 7);
    // References into the tree must point at the copy's own child; still pointing at the original
    // would tie the two trees together.
    EXPECT_EQ(cp->other.get(), cchild);
    EXPECT_EQ(cp->peer.get(), cchild->getComponent<Probe>());
    EXPECT_EQ(cchild->getComponent<Probe>()->other.get(), outside);  // outside the tree: kept
}

TEST_F(ObjectModel, FindByTagAndTypeSkipInactiveObjects) {
    GameObject* a = createGameObject("a");
    a->setTag("Car");
    a->addComponent<Probe>()->label = "a";
    GameObject* b = createGameObject("b");
    b->setTag("Car");
    b->addComponent<Probe>()->label = "b";
    a->setActive(false);
    // Both objects carry the tag, so getting b shows that the inactive one was passed over.
    EXPECT_EQ(GameObject::findWithTag("Car"), b);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Car").size(), 1u);
    EXPECT_EQ(GameObject::findObjectOfType<Probe>()->label, "b");
    EXPECT_EQ(GameObject::find("a"), nullptr);
    b->setActive(false);
    EXPECT_EQ(GameObject::findObjectOfType<Probe>(), nullptr);
}

TEST_F(ObjectModel, FindByPathAndChildren) {
    GameObject* canvas = createGameObject("Canvas");
    GameObject* hud = createGameObject("HUD");
    GameObject* pause = createGameObject("Pause");
    hud->transform().setParent(&canvas->transform());
    pause->transform().setParent(&hud->transform());
    EXPECT_EQ(GameObject::find("Canvas/HUD/Pause"), pause);
    EXPECT_EQ(GameObject::find("HUD/Pause"), pause);
    // A leading slash anchors the path at a root object, and HUD sits under Canvas. Without the
    // slash the path may start at any depth.
    EXPECT_EQ(GameObject::find("/HUD/Pause"), nullptr);
    EXPECT_EQ(canvas->findChild("HUD/Pause"), pause);
    EXPECT_EQ(pause->path(), "Canvas/HUD/Pause");
    EXPECT_EQ(canvas->transform().getChild(0), &hud->transform());
}

TEST_F(ObjectModel, SendMessageReachesEveryComponentWithTheMethod) {
    GameObject* g = createGameObject("g");
    auto* a = g->addComponent<Probe>();
    auto* b = g->addComponent<Probe>();
    g->sendMessage("Add", 3);
    EXPECT_EQ(a->counter, 3);
    EXPECT_EQ(b->counter, 3);
    g->sendMessage("SetLabel", std::string("x"));
    EXPECT_EQ(b->label, "x");
    // An argument of the wrong type is logged and the method is not run, so the counter stays at
    // 3.
    g->sendMessage("Add", std::string("not a number"));
    EXPECT_EQ(a->counter, 3);
    EXPECT_TRUE(Log::contains("expected a whole number"));
    g->sendMessage("Nothing");
    EXPECT_TRUE(Log::contains("SendMessage Nothing has no receiver on g"));
}

TEST_F(ObjectModel, TransformHierarchyAndEulerAngles) {
    GameObject* p = createGameObject("p");
    GameObject* c = createGameObject("c");
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    // false keeps the local values, so the child moves along with its new parent.
    c->transform().setParent(&p->transform(), false);
    c->transform().setLocalPosition({0, 0, 1});
    glm::vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);  // +Z of a parent turned 90 degrees about Y points along +X
    EXPECT_NEAR(w.z, 0, 1e-5);
    // true keeps the world position, so x stays 11 after the parent is gone.
    c->transform().setParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-5);

    Transform& t = p->transform();
    // Angles come back within 0 to 360: -30 reads as 330, 370 as 10 and -90 as 270.
    t.setEulerAngles({-30, 370, -90});
    glm::vec3 e = t.eulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.z, 270, 1e-3);
}

TEST_F(ObjectModel, RandomRangesAndSeed) {
    Random::seed(5);
    int first = Random::range(0, 1000);
    Random::seed(5);
    EXPECT_EQ(Random::range(0, 1000), first);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::range(0, 3);
        // The integer range leaves out its upper end, giving 0, 1 or 2, while the float range may
        // return it.
        EXPECT_TRUE(v >= 0 && v < 3);
        float x = Random::range(1.0f, 2.0f);
        EXPECT_TRUE(x >= 1.0f && x <= 2.0f);
    }
}

TEST_F(ObjectModel, TimeScaleAndFrameCap) {
    double t0 = Time::time();
    f.frames(60);
    EXPECT_NEAR(Time::time() - t0, 1.0, 1e-6);
    Time::setTimeScale(0);
    f.frames(60);
    EXPECT_NEAR(Time::time() - t0, 1.0, 1e-6);
    // Unscaled time runs on at scale 0: 120 frames of 1/60 s make about 2 s.
    EXPECT_GT(Time::unscaledTime(), 1.9);
    Time::setTimeScale(1);
    f.frames(1, 2.0f);  // a long frame counts at most 1/3 s
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
}
