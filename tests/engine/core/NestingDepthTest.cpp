// Content cannot exhaust the stack: objects nested beyond the reader's bound, brackets
// nested beyond the parser's and a template that holds itself are refused with the file
// (and the object path where there is one), never a crash.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectReader.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace sky;
using nlohmann::json;

namespace {

// A scene whose one root holds a chain of `depth` objects in all, written as text so a
// deep chain costs no recursion to build.
std::string chainScene(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

std::string loadError(skytest::EngineFixture& f, const std::string& text) {
    std::ofstream(f.assets() / "scenes" / "scene0.json") << text;
    try {
        SceneManager::loadSceneNow(0);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "loaded";
}

TEST(NestingDepth, ObjectsDeeperThanTheBoundAreRefusedWithFileAndPath) {
    skytest::EngineFixture f;
    f.writeScene(0, "A", {{"objects", json::array()}});
    const std::string file = (f.assets() / "scenes" / "scene0.json").string();

    // At the bound the chain loads whole.
    ASSERT_EQ(loadError(f, chainScene(ObjectReader::kMaxDepth)), "loaded");
    const GameObject* g = SceneManager::activeScene().roots().at(0).get();
    int depth = 1;
    while (g->childCount() > 0) g = g->child(0), ++depth;
    EXPECT_EQ(depth, ObjectReader::kMaxDepth);

    // One more is refused at the object past the bound.
    std::string e = loadError(f, chainScene(ObjectReader::kMaxDepth + 1));
    EXPECT_NE(e.find(file + ", object \"n0/n1/n2/.../n254/n255/n256\": objects are nested more than 256 deep"),
              std::string::npos)
        << e;

    // The chain that crashed the game: refused before parsing, with the place in the file.
    e = loadError(f, chainScene(20000));
    EXPECT_NE(e.find(file + ": nested more than 1024 levels deep at line 1, column "), std::string::npos) << e;
    e = loadError(f, std::string(100000, '['));
    EXPECT_NE(e.find("nested more than 1024 levels deep"), std::string::npos) << e;
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(parseContent("{\"a\": \"" + std::string(5000, '[') + "\"}", "t.json"));
}

TEST(NestingDepth, ATemplateHoldingItselfIsRefused) {
    skytest::EngineFixture f;
    f.writeResource("Loop", {{"template", {{"name", "loop"}, {"children", {{{"template", "Loop"}}}}}}});
    f.writeScene(0, "A", {{"objects", {{{"template", "Loop"}}}}});
    f.writeBuildList();
    try {
        SceneManager::loadSceneNow(0);
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Loop.json: templates are nested more than 32 deep"), std::string::npos)
            << e.what();
    }
}

}  // namespace
