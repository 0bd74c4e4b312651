/*
 * Feeds keys, pointer, touches, gamepad and sensor values into Input and checks what game code
 * reads back. Most raw input is only recorded until the next frame latches it, so tests set a
 * state, run a frame and then query. Edges such as down and up last for one frame, while key axes
 * move over time by the frame's length. Further cases cover loading the settings file, its error
 * messages and the translation of SDL events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Serialization.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

using namespace sky;

namespace {
struct InputTest : ::testing::Test {
    skytest::EngineFixture f;
    // Tests of ramping axes pass their own dt, because the change per frame is rate times dt.
    void frame(float dt = 1.0f / 60.0f) { f.frames(1, dt); }
};
}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    ASSERT_TRUE(Input::setKey("left shift", true));
    EXPECT_FALSE(Input::getKey("left shift"));  // not before the frame latches it
    frame();
    EXPECT_TRUE(Input::getKey("left shift"));
    EXPECT_TRUE(Input::getKeyDown("left shift"));
    frame();
    EXPECT_TRUE(Input::getKey("left shift"));
    EXPECT_FALSE(Input::getKeyDown("left shift"));
    Input::setKey("left shift", false);
    frame();
    EXPECT_FALSE(Input::getKey("left shift"));
    EXPECT_TRUE(Input::getKeyUp("left shift"));

    // A tap between two frames shows as both edges.
    Input::setKey("space", true);
    Input::setKey("space", false);
    frame();
    // Both edges are kept although the key is already up when the frame looks, so a quick tap is
    // not lost.
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKeyUp("space"));
    EXPECT_FALSE(Input::getKey("space"));
}

TEST_F(InputTest, UnknownNamesAreRefusedAndLoggedOnce) {
    EXPECT_FALSE(Input::setKey("hyperspace", true));
    // Three calls use the unknown name, yet the log must mention it once, so polling each frame
    // cannot flood it.
    EXPECT_FALSE(Input::getKey("hyperspace"));
    EXPECT_FALSE(Input::getKey("hyperspace"));
    EXPECT_FALSE(Input::getButton("Teleport"));
    EXPECT_FLOAT_EQ(Input::getAxis("Teleport"), 0.0f);
    int lines = 0;
    // Adds 1 for each line that holds the name, as the comparison converts to 0 or 1.
    for (auto& l : Log::lines()) lines += l.find("hyperspace") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::contains("no button or axis named \"Teleport\""));
}

// Players and content authors write key names as the controls table shows them.
TEST_F(InputTest, KeyNamesMatchWhateverTheirCase) {
    struct Case {
        const char* written;
        const char* name;
    } cases[] = {{"Escape", "escape"}, {"ESCAPE", "escape"}, {"Left Shift", "left shift"},
                 {"Page Up", "page up"}, {"Gamepad A", "gamepad a"}, {"Mouse 0", "mouse 0"}, {"F12", "f12"}};
    for (const Case& c : cases) {
        // Checked first, since two unknown names could compare equal below through the same
        // negative result.
        EXPECT_GE(KeyNames::find(c.name), 0) << c.name;
        EXPECT_EQ(KeyNames::find(c.written), KeyNames::find(c.name)) << c.written;
    }
    EXPECT_EQ(KeyNames::findGamepadAxis("Gamepad Left X"), KeyNames::findGamepadAxis("gamepad left x"));
    EXPECT_LT(KeyNames::find("Hyperspace"), 0);

    ASSERT_TRUE(Input::setKey("Escape", true));
    frame();
    EXPECT_TRUE(Input::getKey("escape"));
    EXPECT_TRUE(Input::getKeyDown("ESCAPE"));
    EXPECT_TRUE(Input::backKeyDown());

    auto file = f.assets() / "input.json";
    // The key name is written in upper case here and set in lower case below, so the file's names
    // must match without regard to case too.
    std::ofstream(file) << R"({"axes": [{"name": "Honk", "positive": "H"}]})";
    Input::loadSettings(file);
    Input::setKey("h", true);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Honk"));
}

TEST_F(InputTest, KeyAxesRampWithSensitivityAndFallWithGravity) {
    Input::setKey("right", true);
    for (int i = 0; i < 6; ++i) frame(0.05f);  // sensitivity 3: 0.15 per frame
    // Six frames of 0.15 give 0.9. The raw axis skips the ramp and reads 1 at once. A seventh
    // frame would reach 1.05 and is held at 1.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    frame(0.05f);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);

    // Snap: reversing starts from 0, not from +1.
    Input::setKey("right", false);
    // "a" is the negative key of the same axis. From 0, one frame at 3 per second gives -0.15;
    // without the snap it would still be positive.
    Input::setKey("a", true);
    frame(0.05f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.15f, 1e-4f);
    Input::setKey("a", false);
    frame(0.05f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.0f, 1e-4f);

    // Gravity without snap (the tilt axis): falls back at 2 per second.
    Input::setKey("d", true);
    // Ten frames of 0.05 s are enough to fill the axis to 1. After release, 0.1 s at 2 per second
    // takes off 0.2 and leaves 0.8.
    for (int i = 0; i < 10; ++i) frame(0.05f);
    Input::setKey("d", false);
    frame(0.1f);
    EXPECT_NEAR(Input::getAxis("Tilt X"), 0.8f, 1e-4f);
}

TEST_F(InputTest, GamepadSticksHaveADeadZoneAndTheLargestEntryWins) {
    Input::setGamepadConnected(true);
    // Too small a push to leave the dead zone, so the axis reads exactly 0.
    Input::setGamepadAxis("gamepad left x", 0.1f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.0f);
    Input::setGamepadAxis("gamepad left x", -0.595f);
    frame();
    // The travel beyond the dead zone is stretched over the full range, so -0.595 reads as -0.5. A
    // dead zone of 0.19 fits: 0.405 / 0.81 = 0.5.
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-3f);
    Input::setKey("right", true);
    frame(0.05f);  // the key entry reads 0.15, the stick -0.5
    // The entry with the larger magnitude is taken whole; adding the two would give -0.35.
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-3f);

    // Triggers drive Vertical: the right one forward, the left one backward.
    Input::setGamepadAxis("gamepad right trigger", 1.0f);
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), 1.0f, 1e-5f);
    Input::setGamepadAxis("gamepad right trigger", 0.0f);
    Input::setGamepadAxis("gamepad left trigger", 1.0f);
    frame();
    EXPECT_NEAR(Input::getAxis("Vertical"), -1.0f, 1e-5f);
    // The left trigger was never released, so a disconnected gamepad must count as 0 whatever its
    // last values were.
    Input::setGamepadConnected(false);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, PointerAxesAndButtons) {
    // Sets a starting point and lets a frame latch it, so the next move is measured from (100,
    // 100).
    Input::setPointer(false, 100, 100);
    frame();
    Input::setPointer(true, 130, 80);
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(130, 80));
    EXPECT_NEAR(Input::getAxis("Mouse X"), 3.0f, 1e-5f);  // 30 px right x 0.1
    // Pointer y grows downwards but the axis grows upwards, so going from 100 to 80 gives +20 px,
    // times 0.1.
    EXPECT_NEAR(Input::getAxis("Mouse Y"), 2.0f, 1e-5f);  // 20 px up
    EXPECT_TRUE(Input::getButton("Fire1"));
    frame();
    // Movement belongs to the frame it happened in and drops to 0 when the pointer rests, while
    // the button stays held.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::getMouseButton(0));
    Input::addScroll(2);
    Input::setPointer(false, 130, 80);
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // Two scroll steps times 0.1.
    EXPECT_NEAR(Input::getAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);

    Input::setKey("f5", true);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Restart"));
    EXPECT_TRUE(Input::getButton("Restart"));
    frame();
    EXPECT_FALSE(Input::getButtonDown("Restart"));
}

TEST_F(InputTest, TouchesHavePhasesAndTheFirstIsThePrimaryPointer) {
    Input::setTouch(3, true, 50, 60);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // getTouch takes an index from 0 to touchCount - 1; the finger's own id is a separate value,
    // here 3.
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    // The first touch also acts as mouse button 0 and sets the mouse position, so pointer code
    // works with fingers unchanged.
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));
    Input::setTouch(3, true, 60, 60);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(10, 0));
    // No new report arrived for the finger, so it rests and its phase changes from Moved to
    // Stationary.
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::setTouch(3, false, 60, 60);
    frame();
    // An ended touch stays listed for one frame so that its end can be seen, then leaves the list.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(5).phase, TouchPhase::Began);  // out of range: a default touch

    // A touch that starts and ends between two frames begins in one and ends in the next.
    Input::setTouch(0, true, 1, 1);
    Input::setTouch(0, false, 1, 1);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AccelerationIsSetSensedOrEmulated) {
    frame();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, 0, -1));  // lying flat
    Input::setKey("right", true);
    // With no sensor value set, the arrow key tilts the emulated device; ten frames bring x to its
    // full 1.
    for (int i = 0; i < 10; ++i) frame(0.05f);
    glm::vec3 a = Input::acceleration();
    EXPECT_NEAR(a.x, 1.0f, 1e-5f);
    Input::setKey("right", false);
    Input::setKey("left", true);
    frame(0.1f);
    a = Input::acceleration();
    // The opposite key does not make the tilt jump: 0.1 s at 2 per second moves it from 1 to 0.8.
    EXPECT_NEAR(a.x, 0.8f, 1e-4f);
    // The emulated vector keeps length 1, so with x at 0.8 the other components together carry
    // 0.6.
    EXPECT_NEAR(glm::length(a), 1.0f, 1e-5f);

    // A sensed value replaces the emulated one although the key is still held, a value set
    // directly beats the sensed one, and clearing it uncovers the sensed value again. These reads
    // need no frame in between.
    Input::setSensorAcceleration({0.1f, -0.7f, -0.7f});
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.1f, -0.7f, -0.7f));
    Input::setAcceleration({0.3f, 0, -0.95f});
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.3f, 0, -0.95f));
    Input::clearAcceleration();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.1f, -0.7f, -0.7f));
}

TEST_F(InputTest, BackKeyIsEscapeOrAGamepadBack) {
    frame();
    EXPECT_FALSE(Input::backKeyDown());
    for (const char* key : {"escape", "back", "gamepad back"}) {
        Input::setKey(key, true);
        frame();
        EXPECT_TRUE(Input::backKeyDown()) << key;
        frame();
        EXPECT_FALSE(Input::backKeyDown()) << key;  // held, not pressed again
        // Latched by the next round's frame, together with the next key's press.
        Input::setKey(key, false);
    }
}

TEST_F(InputTest, SettingsFileDefinesButtonsAndAxes) {
    auto file = f.assets() / "input.json";
    std::ofstream(file) << R"({"axes": [{"name": "Honk", "positive": "h"},
                                        {"name": "Steer", "type": "gamepad", "axis": "gamepad right x", "dead": 0, "invert": true}]})";
    Input::loadSettings(file);
    Input::setKey("h", true);
    Input::setGamepadConnected(true);
    Input::setGamepadAxis("gamepad right x", 0.25f);
    frame();
    EXPECT_TRUE(Input::getButtonDown("Honk"));
    // A dead zone of 0 leaves 0.25 unscaled, and invert flips its sign.
    EXPECT_NEAR(Input::getAxis("Steer"), -0.25f, 1e-5f);
    // A loaded file replaces the earlier axes rather than adding to them.
    EXPECT_FALSE(Input::hasAxis("Horizontal"));

    struct Bad {
        const char* json;
        // Text the error must contain, so the author of the file can find the faulty entry.
        const char* mentions;
    } bad[] = {
        {R"({"axes": [{"name": "Jump", "positive": "spacebar"}]})", "unknown key \"spacebar\""},
        {R"({"axes": [{"name": "Look", "type": "mouse", "axis": "mouse z"}]})", "Look"},
        {R"({"axes": [{"name": "Jump", "positiv": "space"}]})", "unknown field \"positiv\""},
        {R"({"axes": [{"positive": "space"}]})", "needs a \"name\""},
        {R"({"axes": [{"name": "Jump", "sensitivity": "fast"}]})", "sensitivity"},
        {R"({"buttons": []})", "\"axes\""},
        {R"({"axes": [)", "not valid JSON"},
    };
    for (const auto& b : bad) {
        std::ofstream(file) << b.json;
        try {
            Input::loadSettings(file);
            // Does not leave the test, so the remaining entries are still tried.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("input.json"), std::string::npos) << e.what();
        }
    }
    // "h" is still held and "Honk" still bound, so none of the refused files replaced the good
    // settings.
    EXPECT_TRUE(Input::getButton("Honk"));  // a refused file changes nothing
}

// Reads the real asset file instead of a fixture's. An axis added to the file but not to the
// built-in defaults, or the other way round, fails the count.
TEST(InputSettingsFile, ShippedSettingsHaveTheGamesNames) {
    auto bindings = InputSettings::load(std::filesystem::path(SKYWAY_ASSETS_DIR) / "input.json");
    auto defaults = InputSettings::defaults();
    EXPECT_EQ(bindings.size(), defaults.size());
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Reset Rotation",
                             "Reset Position", "Restart", "Tilt X", "Submit", "Cancel"}) {
        bool found = false;
        for (auto& b : bindings) found |= b.name == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(InputTest, SdlEventsBecomeNamedInput) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    Input::handleSdlEvent(e);
    // SDL_Event is a union, so it is zeroed before each use to keep fields of the last event from
    // being read as part of the next.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40, e.button.y = 30;
    Input::handleSdlEvent(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window, so this is its centre, unlike the
    // pixel values of the mouse event.
    e.tfinger.x = 0.5f, e.tfinger.y = 0.5f;
    Input::handleSdlEvent(e);
    frame();
    EXPECT_TRUE(Input::getKeyDown("w"));
    EXPECT_GT(Input::getAxisRaw("Vertical"), 0.0f);
    // Mouse buttons can also be read by key name.
    EXPECT_TRUE(Input::getKey("mouse 0"));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);  // SDL's long ids become small ones

    e = {};
    e.type = SDL_WINDOWEVENT;
    // The release events may go to another window after this, so losing focus has to let go of
    // keys and buttons and end the touch.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::handleSdlEvent(e);
    frame();
    EXPECT_FALSE(Input::getKey("w"));  // nothing stays held behind another window
    EXPECT_FALSE(Input::getKey("mouse 0"));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}
