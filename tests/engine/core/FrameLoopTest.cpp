// The loop calls each per-frame hook only on the components whose class implements it,
// and keeps active-in-hierarchy as a flag that follows every change to the tree.
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestSupport.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

using namespace sky;
using skytest::events;
using nlohmann::json;

namespace skytest {
// Each overrides one per-frame hook (and start, to show the order).
class OnlyFixed : public sky::Component {
    SKY_TYPE(OnlyFixed, sky::Component)
public:
    void fixedUpdate() override { events().push_back("fixed"); }
};
class OnlyUpdate : public sky::Component {
    SKY_TYPE(OnlyUpdate, sky::Component)
public:
    void start() override { events().push_back("start"); }
    void update() override { events().push_back("update"); }
};
class OnlyLate : public sky::Component {
    SKY_TYPE(OnlyLate, sky::Component)
private:  // a private override counts as well
    void lateUpdate() override {
        // Recorded before the throw, so the event shows the hook was reached even though it fails
        // each time.
        events().push_back("late");
        throw std::runtime_error("late boom");
    }
};
// Registered without hooks; a subclass without its own registration reports its type.
class Quiet : public sky::Component {
    SKY_TYPE(Quiet, sky::Component)
};
// Without SKY_TYPE of its own this class answers with Quiet's type, so what was found for Quiet
// does not cover the update() added here.
class LoudQuiet : public Quiet {
public:
    void update() override { events().push_back("loud"); }
};
}  // namespace skytest

using skytest::OnlyFixed;
using skytest::OnlyLate;
using skytest::OnlyUpdate;
using skytest::Quiet;
// The body is empty because there are no fields to declare. Registration is still needed, since
// that is when the overridden hooks are found.
SKY_REGISTER(OnlyFixed) {}
SKY_REGISTER(OnlyUpdate) {}
SKY_REGISTER(OnlyLate) {}
SKY_REGISTER(Quiet) {}

namespace {
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The event list is shared by all tests in the process, so what earlier ones left is
        // cleared first.
        events().clear();
        f.writeScene(0, "A", {{"objects", json::array()}});
        SceneManager::loadSceneNow(0);
    }
    // Built together with the test object, so the engine already exists when SetUp writes and
    // loads the scene.
    skytest::EngineFixture f;
};
}  // namespace

TEST_F(FrameLoop, HooksFoundAtRegistration) {
    struct Case {
        const TypeInfo& type;
        const std::type_info& cls;
        unsigned hooks;
    };
    // A class asked about by its own type gets exactly the hooks it overrides, private ones
    // included, and none for Quiet. LoudQuiet differs from the class Quiet was registered with, so
    // it gets every hook: a few needless calls, but its update() is not missed.
    for (const Case& c : {Case{OnlyFixed::staticType(), typeid(OnlyFixed), kHookFixedUpdate},
                          Case{OnlyUpdate::staticType(), typeid(OnlyUpdate), kHookUpdate | kHookStart},
                          Case{OnlyLate::staticType(), typeid(OnlyLate), kHookLateUpdate},
                          Case{Quiet::staticType(), typeid(Quiet), 0u},
                          Case{Quiet::staticType(), typeid(skytest::LoudQuiet), kAllFrameHooks},
                          Case{skytest::Probe::staticType(), typeid(skytest::Probe), kHookUpdate | kHookStart}})
        EXPECT_EQ(c.type.frameHooks(c.cls), c.hooks) << c.type.name() << " as " << c.cls.name();
}

TEST_F(FrameLoop, EachHookReachesItsComponentsInFrameOrder) {
    GameObject* g = createGameObject("g");
    // Added in the reverse of the expected order, so the events can follow the frame's phases only
    // if the loop sorts them, not the order of adding.
    g->addComponent<OnlyLate>();
    g->addComponent<OnlyUpdate>();
    g->addComponent<OnlyFixed>();
    g->addComponent<Quiet>();
    f.frames(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(events(), (std::vector<std::string>{"start", "fixed", "update", "late"}));
    EXPECT_TRUE(Log::contains("exception in lateUpdate of OnlyLate on g: late boom"));
    events().clear();
    g->getComponent<OnlyUpdate>()->setEnabled(false);
    f.frames(1, 0.02f);
    // OnlyLate threw in the frame before and is still called: an exception is logged but does not
    // switch the component off.
    EXPECT_EQ(events(), (std::vector<std::string>{"fixed", "late"}));
    g->getComponent<OnlyUpdate>()->setEnabled(true);
    events().clear();
    f.frames(1, 0.02f);
    EXPECT_EQ(events(), (std::vector<std::string>{"fixed", "update", "late"})) << "started once only";
}

TEST_F(FrameLoop, ActiveInHierarchyFollowsTheTree) {
    GameObject* top = createGameObject("top");
    GameObject* mid = createGameObject("mid");
    GameObject* leaf = createGameObject("leaf");
    GameObject* other = createGameObject("other");
    mid->transform().setParent(&top->transform());
    leaf->transform().setParent(&mid->transform());
    auto* probe = leaf->addComponent<skytest::Probe>();
    EXPECT_TRUE(leaf->activeInHierarchy());

    top->setActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(probe->isActiveAndEnabled());
    // The middle object is switched off while the top is off too, so turning the top on again must
    // not wake the leaf: each object on the way up has to be active itself.
    mid->setActive(false);
    top->setActive(true);
    EXPECT_TRUE(top->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own parent is still off";

    leaf->transform().setParent(&other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy()) << "moved under an active object";
    EXPECT_TRUE(probe->isActiveAndEnabled());
    other->setActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // The leaf leaves a parent that is switched off, and as a root it depends only on its own
    // setting.
    leaf->transform().setParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy()) << "a root of its own";

    mid->setActive(true);
    // The copy has its own tree, so its child's flag has to be right without any setActive call on
    // the copy.
    GameObject* copy = instantiate(*top);
    EXPECT_TRUE(copy->findChild("mid")->activeInHierarchy());
    // Only the parent is destroyed, but the flag reaches its child at once. The mid pointer may
    // still be read here because no frame has ended since.
    destroyImmediate(*top);
    EXPECT_FALSE(mid->activeInHierarchy()) << "destroyed, until freed at the end of the frame";
}
