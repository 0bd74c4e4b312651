#include <cstdlib>
#include <cmath>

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
    skytest::Rgb sky = pixel(img, img.width / 2, 2);
    EXPECT_GT(sky.b, sky.r + 40);  // a blue sky on top
    // and the scene in front of it: something in the lower half is not sky
    bool scene = false;
    for (int y = img.height / 2; y < img.height && !scene; y += 8)
        for (int x = 0; x < img.width && !scene; x += 8) {
            skytest::Rgb p = pixel(img, x, y);
            scene = std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 60;
        }
    EXPECT_TRUE(scene);
    if (const char* out = std::getenv("SKYWAY_RENDER_OUT")) sky::savePng(img, out);
}
