/*
 * Checks how the windowed runner refuses to start and how window events reach their handlers. The
 * runner tests capture stderr and compare the exit code, which is 2 without a display and 1 for a
 * headless loop. The event test registers handlers in the static WindowEvents list and removes
 * them again, so the count ends where it began.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/GameLoop.h"
#include "engine/core/WindowEvents.h"
#include "engine/app/WindowedRunner.h"
#include "support/TestSupport.h"

namespace {
// Takes the display variables away for one test and puts them back.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            // The text is copied because the pointer from getenv may not survive the unsetenv
            // below. An empty optional records that the variable was not set, so the destructor
            // leaves it unset.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
    }
    ~NoDisplay() {
        for (size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::optional<std::string>> saved_;
};
}  // namespace

TEST(WindowedRunner, WithoutADisplayItExplainsTheWayOut) {
    NoDisplay none;
    skytest::EngineFixture headlessOnly;  // a clean core
    sky::LoopOptions opts;
    opts.headless = false;
    sky::GameLoop loop(opts);
    testing::internal::CaptureStderr();
    int code = sky::runWindowed({}, loop);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("skyway: no display found. Run with --headless, or start a virtual display "
                       "(for example: xvfb-run -a skyway ...)"),
              std::string::npos)
        << err;
}

TEST(WindowedRunner, RefusesAHeadlessLoop) {
    skytest::EngineFixture engine;
    testing::internal::CaptureStderr();
    EXPECT_EQ(sky::runWindowed({}, engine.loop()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("headless"), std::string::npos);
}

TEST(WindowEvents, HandlersSeeEventsUntilRemovedAndAThrowStaysLocal) {
    const size_t before = sky::WindowEvents::handlerCount();  // the input layer's own handler
    int seen = 0;
    int a = sky::WindowEvents::add([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) ++seen;
    });
    int b = sky::WindowEvents::add([](const SDL_Event&) { throw std::runtime_error("input layer bug"); });
    int c = sky::WindowEvents::add([&](const SDL_Event&) { ++seen; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    sky::WindowEvents::dispatch(e);
    // One count from a and one from c: the exception in b, registered between them, neither
    // escaped dispatch nor stopped the handler after it.
    EXPECT_EQ(seen, 2);
    sky::WindowEvents::remove(a);
    sky::WindowEvents::remove(b);
    sky::WindowEvents::dispatch(e);
    // With a and b removed, the same event reaches c alone among these handlers and adds one.
    EXPECT_EQ(seen, 3);
    sky::WindowEvents::remove(c);
    EXPECT_EQ(sky::WindowEvents::handlerCount(), before);
}
