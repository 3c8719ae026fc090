// Events pushed straight into Input and the frame state they give: the pointer as mouse and
// touch 0, what one frame takes from the queue, keys, and the tilt of keys and gamepad.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "InputFixtures.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using input_test::State;
using testing_support::TestEngine;

// Feeds raw pointer, key, stick and tilt events to a headless engine's Input, steps the engine and
// checks what the game would read in that frame. The pointer, key and focus tests are tables: one
// engine plays the entries in order, so each entry starts from the state the one before it left
// behind. The tilt tests step the frames themselves because they compare numbers within a
// tolerance. Events go into a queue first, so a push shows up in State after the next RunFrames
// and not before.
struct FrameCase {
  std::function<void(Input&)> push;  // before the frame
  std::string state;                 // the start of State(input) in the frame
};

// The expected text has to match from position 0 but may stop early, so "Began 1,1 d0,0 | mouse
// 1,1 down held" says nothing about the keys. End it with " |" after the keys to rule out further
// ones. A null push stands for a frame without new events; it is tested first because calling an
// empty std::function throws.
void RunCases(const std::vector<FrameCase>& frames) {
  TestEngine game;
  Input& in = game.engine().input();
  int n = 0;
  for (const FrameCase& f : frames) {
    ++n;
    if (f.push) f.push(in);
    game.RunFrames(1);
    std::string got = State(in);
    EXPECT_EQ(got.rfind(f.state, 0), 0u) << "frame " << n << ": " << got << "\n expected: " << f.state;
  }
}

TEST(InputStateTest, ThePrimaryButtonIsTheMouseAndTouchZero) {
  RunCases({
      {[](Input& in) { in.PushMove({5, 6}); }, "no touch | mouse 5,6 | keys"},
      {[](Input& in) { in.PushPress({10, 20}); }, "Began 10,20 d0,0 | mouse 10,20 down held | keys"},
      {nullptr, "Stationary 10,20 d0,0 | mouse 10,20 held | keys"},
      {[](Input& in) { in.PushMove({12, 25}); in.PushMove({15, 30}); }, "Moved 15,30 d5,10 | mouse 15,30 held | keys"},
      {[](Input& in) { in.PushMove({15, 30}); }, "Stationary 15,30 d0,0 | mouse 15,30 held | keys"},
      {[](Input& in) { in.PushRelease({18, 34}); }, "Ended 18,34 d3,4 | mouse 18,34 up | keys"},
      {nullptr, "no touch | mouse 18,34 | keys"},
      {[](Input& in) { in.PushRelease({1, 1}); }, "no touch | mouse 1,1 | keys"},  // a stray release only moves
  });
}

// The queue stops at the first event that does not fit into the frame, and everything behind it
// keeps its order. Here the press at 1,1 fills frame 1. The move to 2,2 and the release at 3,3
// share frame 2, so the delta is 2,2 from the press, and the second press waits for frame 3. A
// cancel holds back the release behind it in the same way.
TEST(InputStateTest, APressOrReleaseClosesTheFrameAndTheRestWaitsForTheNext) {
  RunCases({
      {[](Input& in) { in.PushPress({1, 1}); in.PushMove({2, 2}); in.PushRelease({3, 3}); in.PushPress({4, 4}); },
       "Began 1,1 d0,0 | mouse 1,1 down held"},
      {nullptr, "Ended 3,3 d2,2 | mouse 3,3 up"},
      {nullptr, "Began 4,4 d0,0 | mouse 4,4 down held"},
      {[](Input& in) { in.PushCancel(); in.PushRelease({9, 9}); }, "Canceled 4,4 d0,0 | mouse 4,4 | keys"},
      {nullptr, "no touch | mouse 9,9 | keys"},
  });
  // Keys follow the same rule per key: A's release cannot share a frame with A's press, so it
  // waits, and B behind it waits too. Different keys do share a frame, as A^ and Bv show.
  RunCases({
      {[](Input& in) { in.PushKeyDown(Key::A); in.PushKeyUp(Key::A); in.PushKeyDown(Key::B); },
       "no touch | mouse 0,0 | keys Av A |"},
      {nullptr, "no touch | mouse 0,0 | keys A^ Bv B |"},
      {[](Input& in) { in.PushKeyDown(Key::B); in.PushKeyDown(Key::C); }, "no touch | mouse 0,0 | keys B Cv C |"},
  });
}

// A press while already pressed is ignored together with its position, so the mouse stays at 1,1
// and does not jump to 7,7. The press and Space arrive in one frame, since a key does not have to
// wait for the pointer.
TEST(InputStateTest, ASecondPressOrAKeyRepeatChangesNothing) {
  RunCases({
      {[](Input& in) { in.PushPress({1, 1}); in.PushKeyDown(Key::Space); }, "Began 1,1 d0,0 | mouse 1,1 down held | keys Spacev Space |"},
      {[](Input& in) { in.PushPress({7, 7}); in.PushKeyDown(Key::Space); }, "Stationary 1,1 d0,0 | mouse 1,1 held | keys Space |"},
  });
}

// One focus event cancels the touch where it was, without a mouse "up", releases the held key and
// centres the stick, which takes the tilt from 0.5 to 0. The new press has to wait one frame, or
// the game would miss the Canceled phase.
TEST(InputStateTest, LosingFocusCancelsThePressAndLetsGoOfEveryKey) {
  RunCases({
      {[](Input& in) { in.PushPress({1, 1}); in.PushKeyDown(Key::A); in.PushStick(1.0f); },
       "Began 1,1 d0,0 | mouse 1,1 down held | keys Av A | tilt 0.5"},
      {[](Input& in) { in.PushFocusLost(); in.PushPress({2, 2}); }, "Canceled 1,1 d0,0 | mouse 1,1 | keys A^ | tilt 0"},
      {nullptr, "Began 2,2 d0,0 | mouse 2,2 down held | keys | tilt 0"},
  });
}

TEST(InputStateTest, EventsThatAreNotFiniteNumbersAreDropped) {
  TestEngine game;
  Input& in = game.engine().input();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  in.PushPress({nan, 1});
  in.PushMove({1, inf});
  in.PushTilt(nan);
  in.PushStick(inf);
  // Checked before a frame runs, because a frame would empty the queue and hide whether the events
  // were refused at the push. One bad coordinate is enough to drop the whole event.
  EXPECT_EQ(in.queuedEvents(), 0u);
  game.RunFrames(1);
  EXPECT_EQ(State(in), "no touch | mouse 0,0 | keys | tilt 0");
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled) << "out of range reads as a canceled touch";
  EXPECT_EQ(in.GetTouch(-1).phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.GetMouseButton(1));
}

struct TiltCase {
  const char* what;
  std::vector<Key> hold;  // pressed before frame 1
  float level;            // reached in frame 18 (0.3 s), not before
};

// The ramp is linear and takes 18 frames of 1/60 s whatever the level, so with Shift it climbs
// faster: at frame 9 a level of -0.5 reads -0.25 and a level of -0.15 reads -0.075.
TEST(InputStateTest, ArrowKeysRampTheTiltOverAThirdOfASecondAndBack) {
  const TiltCase cases[] = {
      {"left is negative", {Key::Left}, -0.15f},
      {"right is positive", {Key::Right}, 0.15f},
      {"shift makes it strong", {Key::LeftShift, Key::Left}, -0.5f},
      {"either shift", {Key::Right, Key::RightShift}, 0.5f},
      {"both arrows cancel out", {Key::Left, Key::Right}, 0.0f},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine game;
    Input& in = game.engine().input();
    for (Key k : c.hold) in.PushKeyDown(k);
    float previous = 0.0f;
    for (int frame = 1; frame <= 18; ++frame) {
      game.RunFrames(1);
      float x = in.acceleration().x;
      if (c.level != 0.0f) {
        EXPECT_NEAR(x, c.level * frame / 18.0f, 1e-5) << "frame " << frame;
        EXPECT_GT(std::fabs(x), std::fabs(previous)) << "frame " << frame;
      } else {
        EXPECT_EQ(x, 0.0f);
      }
      previous = x;
    }
    // Exact equality on purpose: the ramp has to land on the level itself, not on a sum of 18
    // rounded steps close to it.
    EXPECT_EQ(in.acceleration().x, c.level) << "exactly the level after 0.3 s";
    game.RunFrames(30);
    EXPECT_EQ(in.acceleration().x, c.level) << "and it stays";

    for (Key k : c.hold) in.PushKeyUp(k);
    // The first frame after the release is already one step down: 0.15 * 17 / 18 is about 0.142,
    // and frame 18 reaches 0.
    for (int frame = 1; frame <= 18; ++frame) {
      game.RunFrames(1);
      EXPECT_NEAR(in.acceleration().x, c.level * (18 - frame) / 18.0f, 1e-5) << "release frame " << frame;
    }
    EXPECT_EQ(in.acceleration().x, 0.0f);
  }
}

TEST(InputStateTest, ShiftDuringAGentleTiltRampsOnToTheStrongOne) {
  TestEngine game;
  Input& in = game.engine().input();
  in.PushKeyDown(Key::Left);
  game.RunFrames(30);
  ASSERT_EQ(in.acceleration().x, -0.15f);
  in.PushKeyDown(Key::LeftShift);
  // The ramp goes on from -0.15: the first frame is already past it, and 1 + 17 = 18 frames arrive
  // at -0.5.
  game.RunFrames(1);
  EXPECT_LT(in.acceleration().x, -0.15f);
  game.RunFrames(17);
  EXPECT_EQ(in.acceleration().x, -0.5f) << "within the ramp time";
}

// The tilt expected with Right held as well. Stick values up to 0.15 either way give the keys'
// 0.15; beyond that the rest of the travel is stretched over 0 to 0.5, so 0.575 gives (0.575 -
// 0.15) / 0.85 * 0.5 = 0.25.
struct StickCase {
  float stick;
  float tilt;
};

TEST(InputStateTest, AGamepadStickTiltsUpToTheStrongLevelAndWinsOverTheKeys) {
  const StickCase cases[] = {
      {1.0f, 0.5f}, {-1.0f, -0.5f}, {0.1f, 0.15f}, {-0.15f, 0.15f}, {0.575f, 0.25f},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.stick);
    TestEngine game;
    Input& in = game.engine().input();
    in.PushKeyDown(Key::Right);
    game.RunFrames(30);  // the keys' gentle tilt, 0.15
    // Unlike the keys, the stick has no ramp: one frame is enough to reach its tilt.
    in.PushStick(c.stick);
    game.RunFrames(1);
    // Inside the dead zone the stick counts as centred and the keys' tilt shows.
    EXPECT_NEAR(in.acceleration().x, c.tilt, 1e-6);
  }
  TestEngine game;
  Input& in = game.engine().input();
  in.PushStick(1.0f);
  in.PushTilt(-0.2f);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(in.acceleration().x, -0.2f) << "a set tilt wins over the stick";
  // A set tilt of 0 means "none set", not "hold level". The stick is still at 1.0, so its 0.5
  // returns without another push.
  in.PushTilt(0.0f);
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f) << "and hands back to it";
}

}  // namespace
