/*
 * Renders the camera once more into an off-screen texture and saves the pixels as a PNG. Requests
 * are only flags: the key, TakeHiResShot() or a field sets them, and lateUpdate() serves them
 * together with a single shot. takeShot() then checks, renders, reads back and writes, logging an
 * error and giving up at the first step that fails.
 */
#include "game/camera/screenshots_.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace stunts {

SKY_REGISTER(screenshots_) {
    t.field("resWidth", &screenshots_::resWidth);
    t.field("resHeight", &screenshots_::resHeight);
    t.field("takescreenshot", &screenshots_::takescreenshot);
    t.field("takeHiResShot", &screenshots_::takeHiResShot);
    t.method("TakeHiResShot", &screenshots_::TakeHiResShot);
}

void screenshots_::awake() {
    // Each side is filled in on its own, and a positive value is kept. A 1920x1080 screen gives
    // 11520x6480.
    if (resWidth <= 0) resWidth = kScale * sky::Screen::width();
    if (resHeight <= 0) resHeight = kScale * sky::Screen::height();
}

std::string screenshots_::screenShotName(const std::filesystem::path& folder, int width, int height,
                                         const std::tm& t) {
    char stamp[32];
    // std::tm counts years from 1900 and months from 0, hence the additions. Padding with zeros
    // makes names of one size sort by time.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return folder.string() + "/screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

std::string screenshots_::ScreenShotName(int width, int height) const {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return screenShotName(sky::Paths::dataDir(), width, height, local);
}

void screenshots_::lateUpdate() {
    bool key = sky::Input::getKeyDown("k");
    bool wanted = takeHiResShot || key || takescreenshot;
    // A key press raises the same flag as TakeHiResShot(), so it stays up while the shot is being
    // taken.
    takeHiResShot = takeHiResShot || key;
    if (!wanted) return;
    takescreenshot = false;
    takeShot();
    // Lowered whether or not the shot worked, so a failing one isn't tried again every frame.
    takeHiResShot = false;
}

void screenshots_::takeShot() {
    sky::Camera* cam = gameObject().getComponent<sky::Camera>();
    if (!cam) {
        sky::Log::error("screenshot: " + gameObject().path() + " has no camera");
        return;
    }
    // awake() fills in missing sizes, but the fields can be changed afterwards, so they are
    // checked again before a texture is made.
    if (resWidth <= 0 || resHeight <= 0) {
        sky::Log::error("screenshot: no picture of " + std::to_string(resWidth) + "x" + std::to_string(resHeight));
        return;
    }
    auto target = sky::RenderTexture::create(resWidth, resHeight, 24);
    auto previous = cam->targetTexture;
    // The camera is borrowed for one render. Without putting the previous target back, it would go
    // on drawing into the screenshot's texture.
    cam->targetTexture = target;
    cam->render();
    cam->targetTexture = previous;
    // The pixels must be copied out before the texture is released.
    sky::RgbaImage picture = target->readPixels();
    target->release();
    if (picture.empty()) {
        sky::Log::error("screenshot: the " + std::to_string(resWidth) + "x" + std::to_string(resHeight) +
                        " picture could not be made");
        return;
    }
    std::string path = ScreenShotName(resWidth, resHeight);
    std::string error;
    if (!sky::savePng(picture, path, &error)) {
        sky::Log::error("screenshot: cannot write " + path + ": " + error);
        return;
    }
    sky::Log::debug("Took screenshot to: " + path);
}

}  // namespace stunts
