/*
 * Checks how a scene's settings block becomes the global sky, fog, ambient and reflection state,
 * and then the quality levels, sky gradient and cube map sampling that go with it. The fixture
 * writes small sky and cube map resources, and its load helper writes a scene and loads it at
 * once, so each test reads the resulting RenderSettings directly. That state is static and
 * outlives a test, which is why the fixture resets it on both sides. The plain tests at the end
 * need no scene and call their classes directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyModel.h"
#include "support/TestSupport.h"

using sky::RenderSettings;

// Picks its sky while the scene wakes up, as a level controller does.
class SkyPicker : public sky::Component {
    SKY_TYPE(SkyPicker, sky::Component)
public:
    void awake() override { RenderSettings::setSkybox(sky::Resources::load<sky::Material>("Skies/Night")); }
};
// Registration lets scene data create the component by its type name, as the GameManager object
// does in a test below.
SKY_REGISTER(SkyPicker) {}

namespace {
class RenderSettingsTest : public ::testing::Test {
protected:
    // The reset comes first so that nothing an earlier test left in the static settings can leak
    // in. The resources have to exist before a scene that names them is loaded.
    void SetUp() override {
        RenderSettings::resetToDefaults();
        engine.writeResource("Skies/Day", {{"material", {{"shader", "Skybox/Gradient"}, {"colors", {{"_TopColor", "#0000ff"}}}}}});
        engine.writeResource("Skies/Night", {{"material", {{"shader", "Skybox/Gradient"}, {"colors", {{"_TopColor", "#000010"}}}}}});
        engine.writeResource("Studio", {{"cubeMap", {{"size", 8}}}});
    }
    void TearDown() override { RenderSettings::resetToDefaults(); }
    // Each index gets its own scene name, such as S0 or S1. A failed ASSERT in this helper leaves
    // the helper alone and the calling test goes on, so later expectations may fail as a
    // consequence.
    void load(int index, const nlohmann::json& scene) {
        engine.writeScene(index, "S" + std::to_string(index), scene);
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(index));
    }
    skytest::EngineFixture engine;
};
}  // namespace

TEST_F(RenderSettingsTest, SceneKeysApplyAndMissingKeysGoBackToDefaults) {
    load(0, {{"settings", {{"sky", "Skies/Day"},
                           {"fog", {{"enabled", true}, {"mode", "Linear"}, {"color", "#808080"}, {"start", 10}, {"end", 90}}},
                           {"ambient", {0.2, 0.3, 0.4}},
                           {"reflection", {{"mode", "custom"}, {"cubeMap", "Studio"}, {"intensity", 0.5}}}}},
             {"objects", nlohmann::json::array()}});
    EXPECT_EQ(RenderSettings::skybox()->name(), "Skies/Day");
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), sky::FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 90.0f);
    // The ambient key is given as a bare list of three numbers rather than an object, and that
    // form selects the Flat mode.
    EXPECT_EQ(RenderSettings::ambientMode(), sky::AmbientMode::Flat);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight().g, 0.3f);
    EXPECT_EQ(RenderSettings::defaultReflectionMode(), sky::ReflectionMode::Custom);
    EXPECT_TRUE(RenderSettings::customReflection());
    EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 0.5f);
    sky::AmbientColors flat = sky::SkyModel::ambient();
    // Flat ambient has one colour for all directions, so the sky and ground parts must be equal.
    EXPECT_EQ(flat.sky, flat.ground);

    // This scene has no settings block at all. Every value the first scene changed must fall back
    // to its default rather than carry over, including the custom cube map.
    load(1, {{"objects", nlohmann::json::array()}});
    EXPECT_EQ(RenderSettings::skybox(), RenderSettings::defaultSkybox());
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::ambientMode(), sky::AmbientMode::Skybox);
    EXPECT_EQ(RenderSettings::defaultReflectionMode(), sky::ReflectionMode::Skybox);
    EXPECT_FALSE(RenderSettings::customReflection());
}

TEST_F(RenderSettingsTest, SkyChosenByCodeWhileTheSceneWakesWinsOverTheFile) {
    // The file asks for Day while SkyPicker sets Night in awake. Night can win only if the file's
    // settings are applied before the components wake.
    load(0, {{"settings", {{"sky", "Skies/Day"}}},
             {"objects", {{{"name", "GameManager"}, {"components", {{{"type", "SkyPicker"}}}}}}}});
    EXPECT_EQ(RenderSettings::skybox()->name(), "Skies/Night");
    // The next scene's file holds again.
    load(1, {{"settings", {{"sky", "Skies/Day"}}}, {"objects", nlohmann::json::array()}});
    EXPECT_EQ(RenderSettings::skybox()->name(), "Skies/Day");
    // A change made during play lasts until the next load.
    RenderSettings::setSkybox(nullptr);
    // Null means no sky at all, which is different from the default sky that a scene without the
    // key receives.
    EXPECT_FALSE(RenderSettings::skybox());
    load(2, {{"settings", {{"sky", "Skies/Night"}}}, {"objects", nlohmann::json::array()}});
    EXPECT_EQ(RenderSettings::skybox()->name(), "Skies/Night");
}

TEST_F(RenderSettingsTest, CustomReflectionWithoutCubeMapMeansNoReflections) {
    // An explicit null is a choice, not a missing key: the sky stays empty instead of going back
    // to the default. The reflection mode stays Custom as well, with no cube map behind it and no
    // fallback to the sky.
    load(0, {{"settings", {{"sky", nullptr}, {"reflection", {{"mode", "custom"}, {"cubeMap", nullptr}}}}},
             {"objects", nlohmann::json::array()}});
    EXPECT_FALSE(RenderSettings::skybox());
    EXPECT_EQ(RenderSettings::defaultReflectionMode(), sky::ReflectionMode::Custom);
    EXPECT_FALSE(RenderSettings::customReflection());
}

TEST_F(RenderSettingsTest, BadSettingsAreBrokenContent) {
    // One fault per entry: a sky that does not exist, a sky of the wrong type, an unknown fog
    // mode, an unknown ambient mode and a cube map that does not exist.
    const nlohmann::json bad[] = {
        {{"sky", "Skies/Missing"}},
        {{"sky", 3}},
        {{"fog", {{"mode", "Thick"}}}},
        {{"ambient", {{"mode", "glow"}}}},
        {{"reflection", {{"mode", "custom"}, {"cubeMap", "Nope"}}}},
    };
    int i = 0;
    for (const auto& settings : bad) {
        // The trace prints the settings block with a failure, since the loop would otherwise not
        // tell which entry was accepted.
        SCOPED_TRACE(settings.dump());
        engine.writeScene(i, "Bad" + std::to_string(i), {{"settings", settings}, {"objects", nlohmann::json::array()}});
        EXPECT_THROW(sky::SceneManager::loadSceneNow(i), sky::ContentError);
        ++i;
    }
}

TEST(QualitySettings, TwoLevelsTheGameUsesAndClamping) {
    struct Case {
        int set, level;
        bool shadows, reflections;
    };
    // Levels run from 0 to 2 and values outside are clamped, so -3 reads back as 0 and 7 as 2.
    // Shadows and reflections are off at level 0 and on at both levels above it.
    const Case cases[] = {{0, 0, false, false}, {2, 2, true, true}, {1, 1, true, true}, {-3, 0, false, false}, {7, 2, true, true}};
    for (const Case& c : cases) {
        sky::QualitySettings::setQualityLevel(c.set);
        EXPECT_EQ(sky::QualitySettings::qualityLevel(), c.level);
        EXPECT_EQ(sky::QualitySettings::shadowsEnabled(), c.shadows);
        EXPECT_EQ(sky::QualitySettings::reflectionsEnabled(), c.reflections);
    }
    EXPECT_EQ(sky::QualitySettings::names()[0], "Low");
    // The level is static, so the loop's last value would stay in force; setting 2 explicitly
    // keeps the end state independent of the order of the cases.
    sky::QualitySettings::setQualityLevel(2);
}

TEST(SkyModel, GradientRunsFromHorizonToTopAndBottom) {
    auto sky = sky::Material::create("Skybox/Gradient");
    sky->setColor("_TopColor", {0, 0, 1, 1});
    sky->setColor("_HorizonColor", {1, 1, 1, 1});
    sky->setColor("_BottomColor", {0, 0, 0, 1});
    sky::SkyColors c = sky::SkyModel::colorsOf(sky.get());
    // The sun direction is at right angles to up, +X and down, the three directions probed next,
    // so it favours none of them.
    glm::vec3 toSun(0, 0, -1);
    EXPECT_NEAR(glm::distance(sky::SkyModel::evaluate(c, {0, 1, 0}, toSun, false), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(sky::SkyModel::evaluate(c, {1, 0, 0}, toSun, false), glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(sky::SkyModel::evaluate(c, {0, -1, 0}, toSun, false), glm::vec3(0, 0, 0)), 0.0f, 1e-5f);
    // The sun disc brightens its own direction.
    glm::vec3 sunDir = glm::normalize(glm::vec3(0, 0.5f, 1));
    // The same direction is evaluated with the sun in it and with the sun opposite, so the
    // gradient part is equal on both sides and the difference comes from the sun.
    EXPECT_GT(sky::SkyModel::evaluate(c, sunDir, sunDir).r, sky::SkyModel::evaluate(c, sunDir, -sunDir).r + 0.5f);
}

TEST(CubeMap, GeneratedFacesFollowTheGradientByDirection) {
    // Blue at the top, white at the horizon and black below, plus a red panel towards +X. The
    // colours differ by channel, so a single channel is enough to tell which part a sample hit.
    auto cube = sky::CubeMap::gradient(16, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1.0f,
                                       {{glm::vec3(1, 0, 0), 10.0f, sky::Color{1, 0, 0, 1}}});
    EXPECT_NEAR(cube->sample({0, 1, 0}).b, 1.0f, 0.05f);
    EXPECT_NEAR(cube->sample({0, 1, 0}).r, 0.0f, 0.1f);
    EXPECT_NEAR(cube->sample({0, -1, 0}).b, 0.0f, 0.05f);
    // White has full green and red has none, so green near 0 proves the panel covers the horizon
    // here, while the next sample towards +Z still finds it white.
    EXPECT_NEAR(cube->sample({1, 0.01f, 0}).g, 0.0f, 0.05f);  // inside the red panel
    EXPECT_NEAR(cube->sample({0, 0.01f, 1}).g, 1.0f, 0.1f);   // the white horizon
    // Every texel's direction falls back onto its own face.
    for (int f = 0; f < 6; ++f) {
        glm::vec3 d = sky::CubeMap::texelDirection(f, 0.3f, 0.7f);
        // Faces come in pairs per axis, with the even one on the positive side: face 3 gives axis
        // 1 and an odd number, so its direction must point mainly along -Y.
        int axis = f / 2;
        EXPECT_GT(std::abs(d[axis]), std::max(std::abs(d[(axis + 1) % 3]), std::abs(d[(axis + 2) % 3])));
        EXPECT_EQ(d[axis] > 0, f % 2 == 0);
    }
}
