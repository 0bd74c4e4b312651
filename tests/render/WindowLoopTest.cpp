// The windowed loop's own keys and focus handling, driven by events pushed into SDL's queue.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/GameLoop.h"
#include "engine/core/WindowEvents.h"
#include "engine/app/WindowedRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Inspector.h"
#include "engine/render/Screen.h"
#include "support/TestSupport.h"

// Pushes one event a frame and records the pause hook.
class EventScript : public sky::Component {
    SKY_TYPE(EventScript, sky::Component)
public:
    std::vector<SDL_Event> script;
    std::vector<bool> pauses;
    std::vector<bool> fullScreenSeen, inspectorSeen;
    size_t next = 0;
    void update() override {
        fullScreenSeen.push_back(sky::Screen::fullScreen());
        inspectorSeen.push_back(sky::Inspector::visible());
        if (next < script.size()) SDL_PushEvent(&script[next++]);
    }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};
SKY_REGISTER(EventScript) {}

namespace {
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}
}  // namespace

TEST(WindowLoop, FocusPausesTheGameAndF1F11ToggleInspectorAndFullScreen) {
    sky::Log::setEcho(false);
    skytest::EngineFixture core;  // clean core state over an empty assets folder
    sky::LoopOptions opts;
    opts.headless = false;
    sky::GameLoop loop(opts);
    auto* script = sky::createGameObject("Script")->addComponent<EventScript>();
    script->script = {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                      windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), key(SDLK_F1), key(SDLK_F1), key(SDLK_F11)};
    int keysSeen = 0;
    int id = sky::WindowEvents::add([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) ++keysSeen;
    });
    sky::WindowOptions w;
    w.width = 200, w.height = 150, w.frames = 9;
    ASSERT_EQ(sky::runWindowed(w, loop), 0);
    sky::WindowEvents::remove(id);
    // Ours first; the display may add real focus changes later (going full screen).
    ASSERT_GE(script->pauses.size(), 2u);
    EXPECT_TRUE(script->pauses[0]);
    EXPECT_FALSE(script->pauses[1]);  // the second loss in a row changed nothing
    for (size_t i = 1; i < script->pauses.size(); ++i) EXPECT_NE(script->pauses[i], script->pauses[i - 1]);
    EXPECT_EQ(keysSeen, 3);                                        // the input layer sees keys too
    ASSERT_EQ(script->inspectorSeen.size(), 9u);
    // An event pushed in frame k is handled at the start of frame k + 1.
    EXPECT_FALSE(script->inspectorSeen[3]);
    EXPECT_TRUE(script->inspectorSeen[4]);
    EXPECT_FALSE(script->inspectorSeen[5]);
    EXPECT_FALSE(script->fullScreenSeen[5]);
    EXPECT_TRUE(script->fullScreenSeen[6]);
    sky::Screen::setFullScreen(false);
    sky::Inspector::setVisible(false);
}
