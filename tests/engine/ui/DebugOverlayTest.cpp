// The frame-time overlay: F3 shows and hides it, the figures it shows are the frame's, and hidden it
// leaves the picture exactly as it was.

#include <gtest/gtest.h>

#include <string>

#include "support/EngineSupport.h"
#include "engine/core/FrameStats.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DebugOverlay.h"

namespace {

using testing_support::TestEngine;

// A camera looking along -z at three boxes (12 triangles each), unlit: no sun, so no shadow pass.
const char* kThreeBoxes = R"({"objects": [
  { "name": "Eye", "transform": { "rotation": [0, 180, 0] },
    "components": [ { "type": "Camera", "clearFlags": "color", "backgroundColor": [0.2, 0.5, 0.3, 1] } ] },
  { "name": "A", "transform": { "position": [-1.5, 0, -6] }, "components": [
      { "type": "MeshFilter", "shape": "box", "size": [1, 1, 1] }, { "type": "MeshRenderer" } ] },
  { "name": "B", "transform": { "position": [0, 0, -6] }, "components": [
      { "type": "MeshFilter", "shape": "box", "size": [1, 1, 1] }, { "type": "MeshRenderer" } ] },
  { "name": "C", "transform": { "position": [1.5, 0, -6] }, "components": [
      { "type": "MeshFilter", "shape": "box", "size": [1, 1, 1] }, { "type": "MeshRenderer" } ] }
]})";

engine::Image Picture(TestEngine& game) {
  engine::Image img;
  auto err = game.engine().renderer().ReadPixels(img);
  EXPECT_FALSE(err) << *err;
  return img;
}

void PressF3(TestEngine& game) {
  game.engine().input().PushKeyDown(engine::Key::F3);
  game.RunFrames(1);
  game.engine().input().PushKeyUp(engine::Key::F3);
  game.RunFrames(1);
}

class OverlayScene : public ::testing::Test {
 protected:
  OverlayScene() : game(false, 1, engine::Video::Offscreen, 540, 960) {
    game.WriteScene("Boxes", kThreeBoxes);
    game.Load("Boxes");
  }
  TestEngine game;
};

TEST_F(OverlayScene, CountsTheFramesDrawsAndTrianglesAndShowsThem) {
  game.RunFrames(3);
  const engine::FrameTimes& f = game.engine().frameStats().last();
  EXPECT_EQ(f.drawCalls, 3);
  EXPECT_EQ(f.triangles, 36);
  EXPECT_EQ(game.engine().renderer().stats().drawCalls, 3);
  // 1/60 s a frame headless: the first frame makes no step (it has 1/60 s of the 0.02 s), most make one.
  EXPECT_GE(f.steps, 0);
  EXPECT_LE(f.steps, 1);
  EXPECT_GT(f.frame, 0.0);
  EXPECT_GE(f.work, f.update);
  EXPECT_GE(f.update, f.physics);
  EXPECT_GT(game.engine().frameStats().smoothedFrame(), 0.0);
  EXPECT_EQ(game.engine().frameStats().framesCounted(), 3);

  PressF3(game);
  engine::DebugOverlay& overlay = game.engine().overlay();
  ASSERT_TRUE(overlay.visible());
  const std::string& text = overlay.text();
  EXPECT_NE(text.find("draws 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("triangles 36\n"), std::string::npos) << text;
  for (const char* line : {"frame ", "mean of 30 ", "fps ", "update ", "physics ", "render ", "present "})
    EXPECT_NE(text.find(line), std::string::npos) << line << " is missing from\n" << text;
  // The overlay's own box and glyphs are not the scene's draws.
  game.RunFrames(1);
  EXPECT_EQ(game.engine().frameStats().last().drawCalls, 3);
  EXPECT_EQ(game.engine().frameStats().last().triangles, 36);
}

TEST_F(OverlayScene, ShownItDarkensTheTopLeftCornerAloneAndHiddenThePictureIsAsBefore) {
  game.RunFrames(2);
  const engine::Image before = Picture(game);
  EXPECT_EQ(game.engine().overlay().drawList(), nullptr);

  PressF3(game);
  const engine::Image shown = Picture(game);
  const engine::Rect box = game.engine().overlay().box();
  ASSERT_GT(box.width, 100.0f);
  ASSERT_GT(box.height, 100.0f);
  EXPECT_LT(box.width, 540.0f * 0.6f) << "the overlay should leave most of a phone's width to the game";
  int changedOutside = 0, darker = 0, inside = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      // Image rows go from the top; the box is in pixels from the bottom.
      const float up = static_cast<float>(shown.height - 1 - y);
      const bool in = x >= box.x && x < box.x + box.width && up >= box.y && up < box.y + box.height;
      const uint8_t* a = before.at(x, y);
      const uint8_t* b = shown.at(x, y);
      if (!in) {
        changedOutside += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
      } else {
        ++inside;
        darker += b[1] < a[1];
      }
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(darker, inside / 2) << "the box is not dark over the scene";
  EXPECT_GT(box.y + box.height, 960.0f - 20.0f) << "the box is not at the top";
  EXPECT_LT(box.x, 20.0f) << "the box is not at the left";

  PressF3(game);
  EXPECT_FALSE(game.engine().overlay().visible());
  EXPECT_EQ(game.engine().overlay().drawList(), nullptr);
  EXPECT_EQ(Picture(game).rgba, before.rgba) << "the hidden overlay left something in the picture";
}

TEST(DebugOverlay, ScriptedF3TogglesItAndTheFiguresFollowAFewTimesASecond) {
  TestEngine game;  // headless: nothing is drawn, the figures are still counted
  game.WriteScene("Boxes", kThreeBoxes);
  game.Load("Boxes");
  auto parsed = engine::ParseInputScript("key F3\nwait 1\nkey F3\n", "toggle");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  game.engine().input().Play(parsed.script);
  engine::DebugOverlay& overlay = game.engine().overlay();
  bool seen = false;
  std::string first;
  int refreshes = 0;
  for (int frame = 0; frame < 90 && !(seen && !overlay.visible()); ++frame) {
    game.RunFrames(1);
    if (!overlay.visible()) continue;
    if (!seen) first = overlay.text();
    if (seen && overlay.text() != first) ++refreshes, first = overlay.text();
    seen = true;
  }
  EXPECT_TRUE(seen) << "key F3 did not show the overlay";
  EXPECT_FALSE(overlay.visible()) << "the second key F3 did not hide it";
  EXPECT_GE(refreshes, 1) << "the figures stood still for a whole second";
  EXPECT_LE(refreshes, 5) << "the figures change too often to be read";
  EXPECT_NE(first.find("draws 0\n"), std::string::npos) << "headless draws nothing\n" << first;

  // Shown from code as well, and a key held down over many frames toggles once.
  overlay.SetVisible(true);
  game.engine().input().PushKeyDown(engine::Key::F3);
  game.RunFrames(5);
  EXPECT_FALSE(overlay.visible());
  game.engine().input().PushKeyUp(engine::Key::F3);
  game.RunFrames(1);
  EXPECT_FALSE(overlay.visible());
}

TEST(FrameStats, TheMeanCoversTheLastThirtyIntervals) {
  engine::FrameStats stats;
  double t = 100.0;
  stats.BeginFrame(t);  // the first frame has no interval and leaves the mean alone
  stats.EndFrame(t + 0.001);
  EXPECT_EQ(stats.last().frame, 0.0);
  EXPECT_EQ(stats.smoothedFrame(), 0.0);
  for (int i = 0; i < 40; ++i) {
    t += i < 10 ? 0.1 : 0.02;  // ten slow frames, then thirty at 20 ms
    stats.BeginFrame(t);
    stats.current().physics = 0.004;
    stats.EndFrame(t + 0.005);
  }
  EXPECT_NEAR(stats.smoothedFrame(), 0.02, 1e-9);
  EXPECT_NEAR(stats.last().frame, 0.02, 1e-9);
  EXPECT_NEAR(stats.last().work, 0.005, 1e-9);
  EXPECT_EQ(stats.last().physics, 0.004);
  EXPECT_EQ(stats.framesCounted(), 41);
}

}  // namespace
