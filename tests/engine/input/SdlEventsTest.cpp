// SDL events built by hand, fed as the window will feed them: they give the same frames as the
// script that says the same thing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "InputFixtures.h"
#include "engine/input/SdlEvents.h"

namespace {

using engine::FeedSdlEvent;
using engine::Key;
using testing_support::TestEngine;

// SDL_Event is a union, so the type decides which member a reader may use. The same helper serves
// down and up events. Coordinates are window points counted from the top left, not the
// bottom-based y that scripts use.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL sets repeat to 1 on the key-downs it sends while a key stays held. The default 0 makes a
// real press or release.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The value is the raw signed 16-bit axis reading, so full left is -32768.
SDL_Event StickX(Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  return e;
}

// Each inner list holds the events fed before one frame, and an empty list is a frame without
// input. The order of the lists therefore is the timing the script has to reproduce with its
// waits.
TEST(SdlEventsTest, MouseAndKeyEventsGiveTheSameFramesAsTheScript) {
  // Window y grows downward: row 809 of a 960-pixel screen is y = 150 from the bottom.
  const std::vector<std::vector<SDL_Event>> perFrame = {
      {MouseMotion(10, 959)},
      {MouseButton(SDL_MOUSEBUTTONDOWN, 270, 809)},
      {},
      {MouseMotion(270, 700), MouseMotion(271, 600)},
      {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)},
      {KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true)},
      {MouseButton(SDL_MOUSEBUTTONUP, 271, 259), KeyEvent(SDL_KEYUP, SDLK_LEFT)},
      {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYUP, SDLK_LSHIFT)},
      {KeyEvent(SDL_KEYUP, SDLK_ESCAPE)},
      {},
  };
  // A wait of 0.0167 moves on one frame and 0.0333 two, which skips the empty third list and the
  // sixth, where the key only repeats. Heights are flipped: release row 259 becomes 959 - 259 =
  // 700. Of the two motions in the fourth list the script needs just the last, row 600, as 359.
  const char* script =
      "move 10 0\n"
      "wait 0.0167\npress 270 150\n"
      "wait 0.0333\nmove 271 359\n"
      "wait 0.0167\nkeydown Left\nkeydown Shift\n"
      "wait 0.0333\nrelease 271 700\nkeyup Left\n"
      "wait 0.0167\nkeydown Escape\nkeyup Shift\n"
      "wait 0.0167\nkeyup Escape\n";
  auto expected = input_test::PlayFrames(script, static_cast<int>(perFrame.size()));

  TestEngine game;
  auto& e = game.engine();
  for (size_t i = 0; i < perFrame.size(); ++i) {
    // The held-key repeat must also return true here, although it adds nothing to the frame's
    // state.
    for (const SDL_Event& ev : perFrame[i]) EXPECT_TRUE(FeedSdlEvent(e.input(), ev, e.screen()));
    game.RunFrames(1);
    EXPECT_EQ(input_test::State(e.input()), expected[i]) << "frame " << i + 1;
  }
  // Checks a literal value, since two equally wrong runs would still match each other. From the
  // press at 270,150 the pointer ends at 271,359, so both motions add up to a delta of 1,209.
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(expected[3].rfind("Moved 271,359 d1,209", 0), 0u) << expected[3];
}

TEST(SdlEventsTest, EventsThatAreNotInputAreLeftAloneAndRepeatsAreNotPresses) {
  TestEngine game;
  auto& e = game.engine();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event focusGained{};
  focusGained.type = SDL_WINDOWEVENT;
  focusGained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_Event otherAxis = StickX(100);
  otherAxis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
  for (const SDL_Event& ev : {quit, focusGained, otherAxis, MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                              KeyEvent(SDL_KEYDOWN, SDLK_F13), KeyEvent(SDL_KEYDOWN, SDLK_LCTRL)})
    EXPECT_FALSE(FeedSdlEvent(e.input(), ev, e.screen())) << ev.type;
  EXPECT_EQ(e.input().queuedEvents(), 0u);

  // True means the event was recognised, not that it queued something.
  EXPECT_TRUE(FeedSdlEvent(e.input(), KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true), e.screen()));
  EXPECT_EQ(e.input().queuedEvents(), 0u) << "a repeat is the key still held, not a new press";
}

TEST(SdlEventsTest, AControllerTiltsWithItsStickAndItsBackButtonIsTheBackKey) {
  TestEngine game;
  auto& e = game.engine();
  auto& in = e.input();
  // Full left on the stick must read as -0.5 after the frame has run.
  FeedSdlEvent(in, StickX(-32768), e.screen());
  SDL_Event back{};
  back.type = SDL_CONTROLLERBUTTONDOWN;
  back.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
  FeedSdlEvent(in, back, e.screen());
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(in.acceleration().x, -0.5f);
  EXPECT_TRUE(in.backPressed());

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  EXPECT_TRUE(FeedSdlEvent(in, removed, e.screen()));
  game.RunFrames(1);
  EXPECT_EQ(in.acceleration().x, 0.0f) << "an unplugged controller stops tilting";

  // No button-up was sent for the back button, so Escape still counts as held when the focus goes.
  // Without that the release below would have nothing to report.
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(FeedSdlEvent(in, focusLost, e.screen()));
  game.RunFrames(1);
  EXPECT_TRUE(in.GetKeyUp(Key::Escape)) << "the held back button is let go";
}

TEST(SdlEventsTest, KeycodesMapToTheKeysScriptsName) {
  // Several keycodes share a key, such as keypad Enter with Return, so a name reads back to its
  // key but not to one keycode.
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},   {SDLK_UP, "Up"},         {SDLK_DOWN, "Down"},
      {SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"}, {SDLK_SPACE, "Space"},   {SDLK_RETURN, "Return"},
      {SDLK_KP_ENTER, "Return"}, {SDLK_BACKSPACE, "Backspace"}, {SDLK_TAB, "Tab"}, {SDLK_LSHIFT, "LeftShift"},
      {SDLK_RSHIFT, "RightShift"}, {SDLK_F1, "F1"},      {SDLK_F11, "F11"},       {SDLK_F12, "F12"},
      {SDLK_a, "A"},           {SDLK_z, "Z"},           {SDLK_0, "0"},           {SDLK_9, "9"},
  };
  for (const auto& [code, name] : cases) {
    SCOPED_TRACE(name);
    auto key = engine::KeyFromSdl(code);
    // Has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(engine::KeyName(*key), name);
    EXPECT_EQ(engine::KeyFromName(name), key) << "names read back";
  }
}

TEST(SdlEventsTest, AHighDensityWindowScalesPointsToPixels) {
  TestEngine game;
  auto& e = game.engine();
  // The factor applies before the flip: 100,200 points become 200,400 pixels, and y is then 959 -
  // 400 = 559.
  FeedSdlEvent(e.input(), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), e.screen(), 2.0f);
  game.RunFrames(1);
  EXPECT_EQ(e.input().GetTouch(0).position, glm::vec2(200, 959 - 400));
}

}  // namespace
