/*
 * Covers materials read from resource files, materials built in code, and the way mesh renderers
 * share or own them. Files are strict and fail with a ContentError, whereas code that names an
 * unknown shader gets the Standard one and a log entry. Renderers hold a shared pointer to a
 * material, and asking one for its own material swaps that pointer for a copy, so later edits
 * leave other renderers alone. Tests that go through resources write their JSON with the fixture
 * before loading it, the textures and cube maps a material names included.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

using sky::Color;
using sky::Material;

TEST(Material, ResourceFileSetsEveryKindOfProperty) {
    skytest::EngineFixture engine;
    // The texture and the cube map are written first because the material refers to them by
    // resource name.
    engine.writeResource("Tex/Stripes", {{"texture", {{"pattern", "stripes"}, {"size", {8, 8}}, {"cells", 2}}}});
    engine.writeResource("Studio", {{"cubeMap", {{"size", 8}}}});
    engine.writeResource("Mat/Water", {{"material", {
        {"shader", "Water"}, {"color", "#336699"}, {"mainTexture", "Tex/Stripes"},
        {"mainTextureOffset", {0.25, 0}}, {"mainTextureScale", {4, 2}},
        {"floats", {{"_WaveScale", 0.5}}}, {"vectors", {{"WaveSpeed", {1, 2, 3, 4}}}},
        {"colors", {{"_EmissionColor", {0.1, 0.2, 0.3}}}}, {"cubeMaps", {{"_Tex", "Studio"}}}}}});
    auto m = sky::Resources::load<Material>("Mat/Water");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shaderKind(), sky::ShaderKind::Water);
    // The file says nothing about transparency; it comes with the Water shader.
    EXPECT_TRUE(m->transparent());
    // The last byte of #336699 is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(m->color().b, 0x99 / 255.0f, 1e-4f);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->width(), 8);
    EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.25f, 0));
    EXPECT_EQ(m->mainTextureScale(), glm::vec2(4, 2));
    EXPECT_FLOAT_EQ(m->getFloat("_WaveScale"), 0.5f);
    // Property names are kept as written: this one has no leading underscore and is found under
    // just that name.
    EXPECT_EQ(m->getVector("WaveSpeed"), glm::vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(m->getColor("_EmissionColor").g, 0.2f);
    EXPECT_TRUE(m->getCubeMap("_Tex"));
}

TEST(Material, BrokenFilesFailWithTheFileAndKey) {
    skytest::EngineFixture engine;
    // Each document has a single defect, so a load that succeeds points at the one check that let
    // it through.
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"unknown shader", {{"material", {{"shader", "Toon"}}}}},
        {"unknown key", {{"material", {{"colour", "#ffffff"}}}}},
        {"missing texture", {{"material", {{"mainTexture", "Nope"}}}}},
        {"bad colour", {{"material", {{"color", "blue"}}}}},
        {"bad vector", {{"material", {{"vectors", {{"WaveSpeed", "fast"}}}}}}},
        {"not a material", {{"texture", {}}}},
    };
    for (const auto& [what, doc] : cases) {
        SCOPED_TRACE(what);
        // All cases reuse one resource name, which is why the message can be searched for
        // Broken.json each time.
        engine.writeResource("Broken", doc);
        try {
            sky::Resources::load<Material>("Broken");
            // ADD_FAILURE records the problem without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const sky::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
        }
    }
}

TEST(Material, NamedPropertiesReadBackAndMissingOnesAreZero) {
    // No engine fixture is needed here, as nothing is loaded from resources.
    auto m = Material::create();
    EXPECT_FLOAT_EQ(m->getFloat("_Nothing"), 0.0f);
    EXPECT_EQ(m->getVector("_Nothing"), glm::vec4(0.0f));
    EXPECT_FALSE(m->hasProperty("_Nothing"));
    EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.5f);  // the Standard default
    m->setVector("_WaveOffset", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(m->getVector("_WaveOffset"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    m->setColor("_Tint", Color{1, 0, 0, 0.5f});
    EXPECT_EQ(m->getVector("_Tint"), glm::vec4(1, 0, 0, 0.5f));  // colours and vectors share a store
    m->setTextureOffset("_MainTex", {0.5f, 0});
    // The offset set under the name _MainTex is the same value the main texture accessor reads.
    EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.5f, 0));
    // A texture slot nobody has set has a scale of one, not zero; zero would collapse all texture
    // coordinates to a single point.
    EXPECT_EQ(m->textureScale("_DetailTex"), glm::vec2(1, 1));
    m->setColor({0, 1, 0, 1});
    // The setter without a name writes _Color.
    EXPECT_EQ(m->getColor("_Color"), (Color{0, 1, 0, 1}));
}

TEST(Material, UnknownShaderSetInCodeFallsBackToStandard) {
    skytest::EngineFixture engine;
    // The same mistake in a resource file throws; in code the material stays usable and the log
    // carries the complaint.
    auto m = Material::create("Legacy/Bumped");
    EXPECT_EQ(m->shader(), "Standard");
    EXPECT_TRUE(sky::Log::contains("unknown shader"));
}

TEST(MeshRenderer, OwnMaterialIsACopyMadeOnFirstAccess) {
    skytest::EngineFixture engine;
    auto shared = Material::create("Standard", "Road");
    shared->setColor({1, 1, 1, 1});
    auto* a = sky::createGameObject("A")->addComponent<sky::MeshRenderer>();
    auto* b = sky::createGameObject("B")->addComponent<sky::MeshRenderer>();
    // Both renderers start with the same pointer, so an edit through it would show on both.
    a->sharedMaterial = b->sharedMaterial = shared;

    // This call has a side effect: it makes the copy and stores it in a's sharedMaterial field,
    // which is what the next checks look at.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->sharedMaterial, own);
    EXPECT_EQ(own->name(), "Road (Instance)");
    own->setColor({1, 0, 0, 1});
    EXPECT_EQ(shared->color(), (Color{1, 1, 1, 1}));   // the other renderer keeps the shared look
    EXPECT_EQ(b->sharedMaterial, shared);
    EXPECT_EQ(a->material(), own);                      // one copy, not one per access

    auto other = Material::create("Unlit", "Sign");
    a->sharedMaterial = other;                          // replaced: the next access copies the new one
    // The earlier copy must not be handed back once the field has been reassigned. The Unlit
    // shader shows that the new copy was taken from the replacement.
    auto own2 = a->material();
    EXPECT_NE(own2, own);
    EXPECT_EQ(own2->shader(), "Unlit");
}

TEST(MeshRenderer, SceneFieldsAndCopiesOfTheObject) {
    skytest::EngineFixture engine;
    engine.writeResource("Mat/Red", {{"material", {{"color", "#ff0000"}}}});
    // Scene fields arrive as text: the mesh name becomes a PrimitiveType and the material name is
    // resolved to the loaded resource.
    engine.writeScene(0, "S", {{"objects", {{{"name", "Ramp"}, {"components", {{{"type", "MeshRenderer"},
        {"fields", {{"mesh", "Wedge"}, {"sharedMaterial", "Mat/Red"}, {"castShadows", false}}}}}}}}}});
    ASSERT_TRUE(sky::SceneManager::loadSceneNow(0));
    auto* r = sky::GameObject::find("Ramp")->getComponent<sky::MeshRenderer>();
    EXPECT_EQ(r->mesh, sky::PrimitiveType::Wedge);
    EXPECT_FALSE(r->castShadows);
    ASSERT_TRUE(r->sharedMaterial);
    EXPECT_EQ(r->sharedMaterial->color().r, 1.0f);
    // Copying an object copies the reference to its material, not the material, so both renderers
    // still point to one.
    sky::GameObject* copy = sky::instantiate(*sky::GameObject::find("Ramp"));
    EXPECT_EQ(copy->getComponent<sky::MeshRenderer>()->sharedMaterial, r->sharedMaterial);
    // The renderer from the scene and the one on the copy.
    EXPECT_EQ(sky::MeshRenderer::all().size(), 2u);

    // An unknown mesh name stops the scene load with an exception and is not replaced by a default
    // shape.
    engine.writeScene(1, "Bad", {{"objects", {{{"name", "X"}, {"components", {{{"type", "MeshRenderer"},
        {"fields", {{"mesh", "Teapot"}}}}}}}}}});
    EXPECT_THROW(sky::SceneManager::loadSceneNow(1), sky::ContentError);
}
