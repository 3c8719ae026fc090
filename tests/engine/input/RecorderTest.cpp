// Recording what the player did and playing it back: the same events at the same frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputFixtures.h"
#include "engine/input/InputRecorder.h"

namespace {

using engine::Input;
using engine::Key;
using input_test::State;
using testing_support::TempDir;
using testing_support::TestEngine;

using Pushes = std::function<void(Input&, int frame)>;

// A session of every kind of event: hovering, presses with drags and holds, a press and release
// in one frame, arrow keys with Shift, a gamepad stick, a set tilt and a lost focus, spread over
// `frames` frames so that rounding of the written times would show if it added up.
void Session(Input& in, int frame) {
  const int f = frame % 400;
  if (f == 1) in.PushMove({3.25f, 7.5f});
  if (f == 2) in.PushMove({4, 8});
  if (f == 5) in.PushPress({100.5f, 200.25f});
  if (f >= 6 && f < 20 && f % 3 == 0) {
    in.PushMove({100.5f + f, 200.25f + 2.0f * f});
    in.PushMove({101.0f + f, 201.0f + 2.0f * f});
  }
  if (f == 30) in.PushRelease({140, 260});
  if (f == 40) {
    in.PushPress({1, 2});
    in.PushRelease({3, 4});
    in.PushKeyDown(Key::Space);
    in.PushText("Ann # 1 ");
  }
  if (f == 41) in.PushText("Zoë");
  if (f == 50) in.PushKeyDown(Key::Left);
  if (f == 60) in.PushKeyDown(Key::LeftShift);
  if (f == 75) in.PushKeyUp(Key::LeftShift);
  if (f == 80) in.PushKeyUp(Key::Left);
  if (f == 85) in.PushKeyUp(Key::Space);
  if (f >= 90 && f <= 100) in.PushStick(0.1f * static_cast<float>(f - 90));
  if (f == 101) in.PushStick(0.0f);
  if (f == 110) in.PushTilt(-0.3f);
  if (f == 120) in.PushTilt(0.0f);
  if (f == 130) {
    in.PushPress({50, 60});
    in.PushKeyDown(Key::Escape);
    in.PushKeyDown(Key::Right);
  }
  if (f == 131) in.PushMove({55, 66});
  if (f == 140) in.PushFocusLost();
  if (f == 141) in.PushMove({57, 67});
}

TEST(RecorderTest, ARecordedSessionPlaysBackToTheSameStateInEveryFrame) {
  const int kFrames = 4 * 400 + 20;  // a few minutes' worth of moments
  std::vector<std::string> original;
  std::string recording;
  {
    TestEngine game;
    Input& in = game.engine().input();
    in.StartRecording();
    for (int frame = 1; frame <= kFrames; ++frame) {
      Session(in, frame);
      game.RunFrames(1);
      original.push_back(State(in));
    }
    recording = in.RecordedText();
  }
  auto parsed = engine::ParseInputScript(recording, "recording");
  ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << recording;

  TestEngine replay;
  Input& in = replay.engine().input();
  in.Play(parsed.script);
  for (int frame = 1; frame <= kFrames; ++frame) {
    replay.RunFrames(1);
    ASSERT_EQ(State(in), original[frame - 1]) << "frame " << frame;
  }
  // The session touched every kind of state, so the comparison above means something.
  std::string all;
  for (const auto& s : original) all += s + "\n";
  for (const char* seen : {"Began", "Moved", "Stationary", "Ended", "Canceled", "LeftShift", "Escapev", "tilt -0.5",
                           "tilt 0.5", "tilt -0.3", "typed 'Ann # 1 '", "typed 'Zoë'"})
    EXPECT_NE(all.find(seen), std::string::npos) << seen;
}

TEST(RecorderTest, TheRecordingIsAReadableScript) {
  TestEngine game;
  Input& in = game.engine().input();
  in.StartRecording();
  game.RunFrames(30);
  in.PushPress({270, 150});
  game.RunFrames(1);
  in.PushMove({270, 400.5f});
  game.RunFrames(1);
  in.PushRelease({270, 700});
  in.PushKeyDown(Key::Escape);
  game.RunFrames(1);
  EXPECT_EQ(in.RecordedText(),
            "# tenpin input recording; points are pixels (y up) of a 540 x 960 screen\n"
            "wait 0.5\n"
            "press 270 150\n"
            "wait 0.0167\n"
            "move 270 400.5\n"
            "wait 0.0166\n"  // 0.5 + 0.0167 + 0.0166 is frame 33's 32/60 s, rounding included
            "release 270 700\n"
            "keydown Escape\n");

  // Typed text, without the control characters that would break its line (no field takes them).
  in.PushText("Zo\në\t!");
  game.RunFrames(1);
  EXPECT_EQ(in.RecordedText().substr(in.RecordedText().rfind("wait")), "wait 0.0167\ntype Zoë!\n");
}

TEST(RecorderTest, ARecordingToAFileIsWrittenAsItGrowsAndPlaysBack) {
  TempDir dir;
  const auto path = dir.path() / "session.script";
  std::vector<std::string> original;
  {
    TestEngine game;
    Input& in = game.engine().input();
    ASSERT_FALSE(in.RecordTo(path).has_value());
    for (int frame = 1; frame <= 200; ++frame) {
      Session(in, frame);
      game.RunFrames(1);
      original.push_back(State(in));
      if (frame == 10) {
        EXPECT_NE(dir.Read("session.script").find("move 4 8"), std::string::npos) << "already on disk";
      }
    }
  }  // the game ends: the file is complete
  auto parsed = engine::LoadInputScript(path);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  auto replayed = input_test::PlayFrames(dir.Read("session.script"), 200);
  EXPECT_EQ(replayed, original);
}

TEST(RecorderTest, AFileThatCannotBeWrittenIsNamedAndNothingIsRecorded) {
  TempDir dir;
  TestEngine game;
  const auto path = dir.path() / "no-such-folder" / "x.script";
  auto err = game.engine().input().RecordTo(path);
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->rfind("cannot write the recording '" + path.string() + "': ", 0), 0u) << *err;
  EXPECT_FALSE(game.engine().input().recording());
}

TEST(RecorderTest, NumbersAreWrittenShortAndReadBackExactly) {
  for (float v : {270.0f, 412.5f, 0.1f, -0.15f, 1.0f / 3.0f, 123456.79f}) {
    std::string s = engine::ScriptNumber(v);
    auto parsed = engine::ParseInputScript("tilt 0\nmove " + s + " 0", "n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.script.steps[1].from.x, v) << s;
  }
  EXPECT_EQ(engine::ScriptNumber(270.0f), "270");
  EXPECT_EQ(engine::ScriptNumber(412.5f), "412.5");
}

}  // namespace
