/*
 * Writes pictures to disk and reads them back, feeds the codec input it must refuse, and loads
 * textures through the resource system. A synthetic gradient supplies pixels whose values depend
 * on their position, so a shifted or flipped result differs from the original. Failures of the
 * image functions are seen as a false or empty result with a message in the error string, while
 * bad texture resources throw ContentError.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

namespace {
sky::RgbaImage gradientImage(int w, int h) {
    sky::RgbaImage img;
    img.width = w, img.height = h;
    // Widening before the multiplication keeps the byte count out of int arithmetic.
    img.rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[((size_t)y * w + x) * 4];
            // Red runs from 0 at the left edge to 255 at the right: with w = 37, x = 18 gives 127.
            // The max avoids dividing by zero for an image one pixel wide.
            p[0] = (uint8_t)(x * 255 / std::max(1, w - 1));
            p[1] = (uint8_t)(y * 255 / std::max(1, h - 1));
            p[2] = 77;
            // Alpha varies as well, up to 56 for 37x21, so a codec that drops or rescales it is
            // caught.
            p[3] = (uint8_t)(x + y);
        }
    return img;
}
}  // namespace

TEST(ImageFile, PngRoundTripKeepsEveryPixelAndTheTopRow) {
    skytest::TempDir dir;
    sky::RgbaImage img = gradientImage(37, 21);
    std::string error;
    ASSERT_TRUE(sky::savePng(img, dir.path() / "shot.png", &error)) << error;
    // No partial file may remain beside the picture after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png.part"));
    sky::RgbaImage back = sky::loadImage(dir.path() / "shot.png", &error);
    ASSERT_EQ(back.width, 37) << error;
    ASSERT_EQ(back.height, 21);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST(ImageFile, BadInputsFailWithAReason) {
    skytest::TempDir dir;
    std::string error;
    sky::RgbaImage empty;
    EXPECT_FALSE(sky::savePng(empty, dir.path() / "a.png", &error));
    EXPECT_FALSE(error.empty());
    sky::RgbaImage lying = gradientImage(4, 4);
    // The claimed 400x4 needs 6400 bytes, but the buffer holds 64.
    lying.width = 400;  // buffer too small for the size it claims
    EXPECT_FALSE(sky::savePng(lying, dir.path() / "b.png", &error));
    EXPECT_FALSE(sky::savePng(gradientImage(2, 2), dir.path() / "missing" / "c.png", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // Emptied so that the message checked below must come from decodeImage, not from the failed
    // saves above.
    error.clear();
    EXPECT_TRUE(sky::decodeImage({1, 2, 3, 4, 5}, &error).empty());
    EXPECT_FALSE(error.empty());
    std::ofstream(dir.path() / "junk.png") << "not a picture";
    EXPECT_TRUE(sky::loadImage(dir.path() / "junk.png", &error).empty());
    EXPECT_NE(error.find("junk.png"), std::string::npos);
    EXPECT_TRUE(sky::loadImage(dir.path() / "nothing.png", &error).empty());
}

TEST(Texture, PngAndPatternResources) {
    skytest::EngineFixture engine;
    std::filesystem::create_directories(engine.assets() / "resources" / "Icons");
    ASSERT_TRUE(sky::savePng(gradientImage(8, 4), engine.assets() / "resources" / "Icons" / "x.png"));
    auto icon = sky::Resources::load<sky::Texture>("Icons/x");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 8);
    EXPECT_EQ(icon->nativeHandle(), 0u);  // headless: nothing on a GPU

    engine.writeResource("Tex/Check", {{"texture", {{"pattern", "checker"}, {"size", {4, 4}}, {"cells", 2},
                                                    {"colors", {"#ff0000", "#0000ff"}}, {"filter", "Point"}}}});
    auto check = sky::Resources::load<sky::Texture>("Tex/Check");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->filterMode, sky::FilterMode::Point);
    // Two cells over 4 pixels make each cell 2 pixels wide, so row 2 starts the second row of
    // cells. Its blue byte is at (2 * 4 + 0) * 4 + 2 = 34.
    const auto& px = check->image().rgba;
    EXPECT_EQ(px[0], 255);                 // top-left cell red
    EXPECT_EQ(px[(2 * 4 + 0) * 4 + 2], 255);  // row 2, column 0: blue

    engine.writeResource("Tex/Bad", {{"texture", {{"pattern", "plaid"}}}});
    EXPECT_THROW(sky::Resources::load<sky::Texture>("Tex/Bad"), sky::ContentError);
    engine.writeResource("Tex/Huge", {{"texture", {{"size", {100000, 2}}}}});
    EXPECT_THROW(sky::Resources::load<sky::Texture>("Tex/Huge"), sky::ContentError);
}
