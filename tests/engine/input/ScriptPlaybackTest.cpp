// Scripts played in a headless game, frame by frame on the virtual clock (1/60 s a frame).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixtures.h"
#include "engine/core/Signals.h"

namespace {

using engine::Key;
using engine::TouchPhase;
using input_test::PlayFrames;
using input_test::Script;
using testing_support::TestEngine;

// Plays script texts through Input and checks in which frame each step shows. Frame 1 stands at
// time 0, so a step due at t seconds appears in frame 60 * t + 1, unless the queue holds it back
// for a later frame. Tests with a fixed script compare the states from PlayFrames; those that
// raise signals, push keys or change the script midway step their own engine. A signal is raised
// between two frames and seen by the next one.
TEST(ScriptPlaybackTest, ASwipeBeginsMovesEveryFrameAlongTheLineAndEndsAfterItsDuration) {
  // 0.5 s of waiting is 30 frames; the swipe then takes 0.25 s = 15 frames.
  TestEngine game;
  auto& in = game.engine().input();
  in.Play(Script("wait 0.5\nswipe 270 150 270 700 0.25\n"));
  const glm::vec2 from(270, 150), to(270, 700);
  glm::vec2 last = from;
  for (int frame = 1; frame <= 50; ++frame) {
    game.RunFrames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Frames 1 to 30 cover the 0.5 s wait. The swipe begins in frame 31 and ends 15 frames later,
    // in frame 46, which still reports the touch; from frame 47 on it is gone.
    if (frame <= 30 || frame > 46) {
      EXPECT_EQ(in.touchCount(), 0);
      EXPECT_FALSE(in.GetMouseButton(0));
      continue;
    }
    ASSERT_EQ(in.touchCount(), 1);
    engine::Touch t = in.GetTouch(0);
    int k = frame - 31;  // frames since the swipe began
    if (k == 0) {
      EXPECT_EQ(t.phase, TouchPhase::Began);
      EXPECT_EQ(t.position, from);
      EXPECT_EQ(t.deltaPosition, glm::vec2(0));
      EXPECT_TRUE(in.GetMouseButtonDown(0));
    } else if (k < 15) {
      EXPECT_EQ(t.phase, TouchPhase::Moved);
      // The position follows from the time since the start, not from adding up deltas. At k = 1, y
      // is 150 + 550 / 15, about 186.67, and each frame adds the same 36.67.
      glm::vec2 expected = from + (to - from) * (static_cast<float>(k) / 15.0f);
      EXPECT_NEAR(t.position.x, expected.x, 1e-3);
      EXPECT_NEAR(t.position.y, expected.y, 1e-2);
      EXPECT_NEAR(t.deltaPosition.y, 550.0f / 15.0f, 1e-2);
      EXPECT_FALSE(in.GetMouseButtonDown(0));
      EXPECT_TRUE(in.GetMouseButton(0));
    } else {
      EXPECT_EQ(t.phase, TouchPhase::Ended);
      // Exact, unlike the frames between: the release uses the end point itself, so rounding along
      // the way cannot shift where the swipe ends. The last stretch of movement arrives with the
      // Ended phase, so a game that reads deltas must not skip that frame.
      EXPECT_EQ(t.position, to);
      EXPECT_EQ(t.deltaPosition, to - last);
      EXPECT_TRUE(in.GetMouseButtonUp(0));
      EXPECT_FALSE(in.GetMouseButton(0));
    }
    EXPECT_EQ(in.mousePosition(), t.position);
    last = t.position;
  }
  EXPECT_FALSE(in.scriptPlaying()) << "the script ended with the swipe";
}

// One entry covers a run of frames, so a long hold takes a single line.
struct TimedState {
  int frame;          // from this frame until the next entry
  std::string state;  // the start of input_test::State
};

// Entries must be in ascending order of frame, because the last one reached decides what is
// expected.
struct TimingCase {
  const char* what;
  const char* script;
  std::vector<TimedState> expected;  // before the first entry: "no touch"
};

// In the first case 0.1 s is 6 frames, so the move shows in frame 7 and the release in frame 13.
// Ended lasts one frame, which is why "no touch" follows in 14. In the second case 1 s and 1.5 s
// give frames 61 and 91. A press and a release due at the same moment still take two frames, as
// the release has to wait in the queue.
TEST(ScriptPlaybackTest, StepsHappenInTheFrameTheirTimeIsReached) {
  const TimingCase cases[] = {
      {"press, hold, drag, hold, release",
       "press 10 20\nwait 0.1\nmove 10 40\nwait 0.1\nrelease 10 60",
       {{1, "Began 10,20 d0,0"},
        {2, "Stationary 10,20 d0,0"},
        {7, "Moved 10,40 d0,20"},
        {8, "Stationary 10,40 d0,0"},
        {13, "Ended 10,60 d0,20"},
        {14, "no touch"}}},
      {"absolute times", "at 1\npress 5 5\nat 1.5\nrelease 5 5",
       {{61, "Began 5,5"}, {62, "Stationary 5,5"}, {91, "Ended 5,5"}, {92, "no touch"}}},
      {"a press and a release at one moment are two frames", "press 1 1\nrelease 2 2",
       {{1, "Began 1,1 d0,0 | mouse 1,1 down held |"}, {2, "Ended 2,2 d1,1 | mouse 2,2 up |"}, {3, "no touch"}}},
      {"per cent of the screen", "press 50% 25%\nrelease 100% 0%",
       {{1, "Began 270,240"}, {2, "Ended 540,0"}, {3, "no touch"}}},
      {"a move without a press only moves the pointer", "move 30 40\nwait 0.05\npress 30 40\ncancel",
       {{1, "no touch | mouse 30,40 |"},
        {4, "Began 30,40"},
        {5, "Canceled 30,40 d0,0 | mouse 30,40 |"},
        {6, "no touch | mouse 30,40 |"}}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // 100 frames run past the last entry of every case, so the final state is also checked to
    // stay.
    auto states = PlayFrames(c.script, 100);
    for (int frame = 1; frame <= 100; ++frame) {
      std::string expected = "no touch";
      for (const TimedState& s : c.expected)
        if (s.frame <= frame) expected = s.state;
      const std::string& got = states[frame - 1];
      EXPECT_EQ(got.rfind(expected, 0), 0u) << "frame " << frame << ": " << got << "\n expected: " << expected;
    }
  }
}

// The wait ends in frame 111 and script time counts on from there, so "wait 0.5" puts the press at
// 111 + 30 = 141, however long the signal took. A wait uses up the raise that ended it, so the
// second wait for the same name holds until the next raise.
TEST(ScriptPlaybackTest, WaitSignalHoldsUntilTheGameRaisesItAndLaterTimesCountFromThere) {
  TestEngine game;
  auto& e = game.engine();
  e.input().Play(Script("wait BallWaiting\nwait 0.5\npress 1 1\nwait BallWaiting\nrelease 1 1\n"));
  game.RunFrames(100);
  EXPECT_EQ(e.input().touchCount(), 0);
  // waitingFor names the signal that holds up the script and is empty once the wait has passed.
  EXPECT_EQ(e.input().player()->waitingFor(), "BallWaiting");
  e.signals().Raise("Unrelated");
  game.RunFrames(10);
  EXPECT_EQ(e.input().touchCount(), 0) << "another signal does not release the wait";

  e.signals().Raise("BallWaiting");  // as game code would in frame 110
  game.RunFrames(1);                 // frame 111 sees it: the wait ends here
  EXPECT_EQ(e.input().player()->waitingFor(), "");
  game.RunFrames(29);  // frame 140
  EXPECT_EQ(e.input().touchCount(), 0);
  game.RunFrames(1);  // frame 141 = 111 + 30
  ASSERT_EQ(e.input().touchCount(), 1);
  EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Began);

  game.RunFrames(200);
  EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Stationary) << "a second wait needs a second raise";
  // The release has no time of its own after the wait, so it follows in the very frame that sees
  // the signal. It is the last step, and the script stops playing with it.
  e.signals().Raise("BallWaiting");
  game.RunFrames(1);
  EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(e.input().scriptPlaying());
}

// A raise is remembered until a wait for it comes, but as a flag and not a count. The two raises
// after frame 10 let the first wait pass in frame 61, and the second wait then holds, so Return is
// not pressed in any of the 200 frames.
TEST(ScriptPlaybackTest, ASignalRaisedBeforeItsWaitIsReachedStillCountsOnce) {
  TestEngine game;
  auto& e = game.engine();
  e.input().Play(Script("wait 1\nwait Go\nkey Space\nwait Go\nkey Return\n"));
  game.RunFrames(10);
  e.signals().Raise("Go");
  e.signals().Raise("Go");  // raised twice before the wait: still one wait's worth
  bool space = false, ret = false;
  for (int frame = 11; frame <= 200; ++frame) {
    game.RunFrames(1);
    if (e.input().GetKeyDown(Key::Space)) {
      EXPECT_EQ(frame, 61) << "the wait is reached at 1 s and passes at once";
      space = true;
    }
    // Collected over all the frames, since GetKeyDown is true just in the frame the key goes down.
    ret |= e.input().GetKeyDown(Key::Return);
  }
  EXPECT_TRUE(space);
  EXPECT_FALSE(ret);
}

// The wait counts script time, not the frame in which Left got through the queue: keyup is due at
// 0.1 s, which is frame 7 or states[6], although Left went down a frame late.
TEST(ScriptPlaybackTest, KeysGoDownAndUpAndEscapeIsTheBackKey) {
  auto states = PlayFrames("key Escape\nkeydown Left\nwait 0.1\nkeyup Left\n", 10);
  // Escape's release closes the first frame's queue, so Left goes down with it in the second.
  EXPECT_NE(states[0].find("keys Escapev Escape |"), std::string::npos) << states[0];
  // State lists the keys by their number, not in the order of events, so Left stands before
  // Escape.
  EXPECT_NE(states[1].find("keys Leftv Left Escape^ |"), std::string::npos) << states[1];
  EXPECT_NE(states[6].find("keys Left^ |"), std::string::npos) << states[6];
  EXPECT_NE(states[7].find("keys |"), std::string::npos) << states[7];

  TestEngine game;
  game.engine().input().Play(Script("key Back"));
  // "key" presses and releases at one moment, but the release waits a frame, so backPressed is
  // true for exactly this one.
  game.RunFrames(1);
  EXPECT_TRUE(game.engine().input().backPressed());
  game.RunFrames(1);
  EXPECT_FALSE(game.engine().input().backPressed());
}

// The first tilt lasts 2 s, frames 1 to 120. Its return to 0 and the tilt of 0.3 both fall in
// frame 121, where the later one wins, and one more second takes that to frame 180. "tilt 0" then
// hands over to the keys. Right kept ramping underneath, so frame 181 shows the full 0.15 at once
// and does not start from 0.
TEST(ScriptPlaybackTest, ATiltHoldsForItsDurationAndOverridesTheKeys) {
  TestEngine game;
  auto& in = game.engine().input();
  in.PushKeyDown(Key::Right);  // a player's key: the script's tilt wins while it lasts
  in.Play(Script("tilt -0.15 2.0\ntilt 0.3\nwait 1\ntilt 0\n"));
  for (int frame = 1; frame <= 200; ++frame) {
    game.RunFrames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame <= 120)
      EXPECT_FLOAT_EQ(in.acceleration().x, -0.15f);
    else if (frame <= 180)
      EXPECT_FLOAT_EQ(in.acceleration().x, 0.3f);
    else
      EXPECT_FLOAT_EQ(in.acceleration().x, 0.15f) << "the held key's tilt, ramped up meanwhile";
    EXPECT_EQ(in.acceleration().y, 0.0f);
    EXPECT_EQ(in.acceleration().z, 0.0f);
  }
}

// PlayFrames builds a new engine for each call, so nothing can carry over from the first run to
// the second.
TEST(ScriptPlaybackTest, PlayingAgainReplacesTheScriptAndTheSameScriptPlaysTheSameTwice) {
  auto a = PlayFrames("swipe 1 2 300 400 0.3\ntilt 0.2 0.1\nkey A\n", 60);
  auto b = PlayFrames("swipe 1 2 300 400 0.3\ntilt 0.2 0.1\nkey A\n", 60);
  EXPECT_EQ(a, b);

  TestEngine game;
  auto& in = game.engine().input();
  in.Play(Script("wait 1\npress 1 1\n"));
  game.RunFrames(10);
  // The new script starts its own time at Play, not at the engine's time 0, so its press shows in
  // the next frame. The script has no release, and the touch stays down after its last step.
  in.Play(Script("press 2 2\n"));
  game.RunFrames(1);
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(2, 2));
  game.RunFrames(100);
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(2, 2)) << "the first script is gone";
}

}  // namespace
