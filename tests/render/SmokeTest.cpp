#include <cstdlib>

#include "GlFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ImageFile.h"

namespace {
class SceneFile : public skytest::GlFixture {
protected:
    SceneFile() { width = 960, height = 540; }
};
}  // namespace

TEST_F(SceneFile, TestSceneRenders) {
    sky::SceneManager::loadSceneFile(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "render_test.json", "render_test");
    sky::RgbaImage img;
    for (int i = 0; i < 30; ++i) img = frame();
    ASSERT_FALSE(img.empty());
    if (const char* out = std::getenv("SKYWAY_RENDER_OUT")) sky::savePng(img, out);
}
