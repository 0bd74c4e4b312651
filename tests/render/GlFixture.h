#pragma once
// A real window (hidden) with a GL context, a windowed game loop over the game's assets,
// and frames read back as images.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/GameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/RgbaImage.h"
#include "engine/render/RenderSystem.h"

namespace skytest {

struct Rgb {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

class GlFixture : public ::testing::Test {
public:
    static Rgb pixel(const sky::RgbaImage& img, int x, int y);  // y from the top
    static Rgb average(const sky::RgbaImage& img, int x, int y, int radius);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame (dt 1/60 s) and returns what reached the screen.
    sky::RgbaImage frame();
    sky::RenderSystem& renderer() { return *renderer_; }
    sky::GameLoop& loop() { return *loop_; }
    int width = 320, height = 240;

private:
    std::unique_ptr<sky::GameLoop> loop_;
    std::unique_ptr<sky::Window> window_;
    sky::RenderSystem* renderer_ = nullptr;
};

}  // namespace skytest
