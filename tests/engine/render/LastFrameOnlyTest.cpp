// An offscreen run that keeps only its last frame draws that frame and no other, whichever way the
// run ends, and the picture is the one a run drawing every frame ends on.

#include <gtest/gtest.h>

#include <string>

#include "support/EngineSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DebugOverlay.h"

namespace {

using testing_support::TempDir;

// A white square in front of a blue background, moved aside after a quarter of a second.
const char* kScene = R"({"objects": [
    { "name": "Eye", "tag": "MainCamera", "transform": { "rotation": [0, 180, 0] },
      "components": [ { "type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 1, 1] } ] },
    { "name": "Square", "transform": { "position": [0, 0, -4] },
      "components": [ { "type": "MeshFilter", "shape": "box", "size": [2, 2, 0.1] },
                      { "type": "MeshRenderer", "materials": ["White Sign"] } ] } ]})";

class LastFrameOnly : public ::testing::Test {
 protected:
  LastFrameOnly() {
    assets.Write("materials.json", R"({ "White Sign": { "color": [1, 1, 1, 1], "unlit": true } })");
    assets.Write("scenes/S.json", kScene);
  }
  std::unique_ptr<engine::Engine> Start(bool lastOnly) {
    engine::EngineConfig config;
    config.headless = true;
    config.video = engine::Video::Offscreen;
    config.window.width = config.window.height = 64;
    config.drawLastFrameOnly = lastOnly;
    config.paths = engine::Paths::Under(data.path());
    config.assetDir = assets.path().string();
    auto e = std::make_unique<engine::Engine>(config);
    EXPECT_EQ(e->videoError(), "");
    EXPECT_FALSE(e->scenes().LoadNow("S").has_value());
    mover.Schedule(0.25f, [p = e.get()] { p->Find("Square")->transform().SetLocalPosition({1.5f, 0.5f, -4.0f}); });
    return e;
  }
  engine::Image Picture(engine::Engine& e) {
    const std::string file = (data.path() / "shot.png").string();
    auto err = e.SaveScreenshot(file);
    EXPECT_FALSE(err.has_value()) << *err;
    engine::Image img;
    EXPECT_FALSE(engine::ReadPng(file, img).has_value());
    return img;
  }
  TempDir data, assets;
  engine::TimerHandle mover, quitter;
};

TEST_F(LastFrameOnly, ARunToItsFrameLimitDrawsOnlyItsLastFrameTheSameAsDrawingEveryFrame) {
  engine::Image every, once;
  {
    auto e = Start(false);
    e->Run(30);
    EXPECT_EQ(e->framesDrawn(), 30);
    every = Picture(*e);
  }
  auto e = Start(true);
  e->Run(30);
  EXPECT_EQ(e->framesDrawn(), 1);
  EXPECT_EQ(e->renderer().stats().cameras, 1) << "the last frame was drawn in the run";
  once = Picture(*e);
  EXPECT_EQ(e->framesDrawn(), 1) << "the picture is the frame already drawn";
  ASSERT_EQ(once.width, every.width);
  EXPECT_TRUE(once.rgba == every.rgba);
  EXPECT_LT(once.at(32, 32)[0], 50) << "the square moved off the middle before the last frame";
  EXPECT_GT(once.at(32, 32)[2], 200);
}

TEST_F(LastFrameOnly, QuitDuringAFrameDrawsThatFrameAndQuitAfterItsDrawingDrawsTheEndAtThePicture) {
  {
    auto e = Start(true);
    quitter.Schedule(0.4f, [p = e.get()] { p->Quit(0); });
    e->Run(0);
    EXPECT_EQ(e->framesDrawn(), 1);
    EXPECT_NEAR(e->time().frameCount(), 24, 1) << "the run ended at the quit";
    Picture(*e);
    EXPECT_EQ(e->framesDrawn(), 1);
  }
  // The scene-shown signal comes after the frame's drawing: a quit there leaves the end undrawn
  // until the picture is asked for, which then draws the state the run ended in.
  auto e = Start(true);
  e->signals().Subscribe([p = e.get()](const std::string& name) {
    if (name == "scene-shown:S") p->Quit(0);
  });
  e->Run(0);
  EXPECT_EQ(e->time().frameCount(), 1);
  EXPECT_EQ(e->framesDrawn(), 0);
  engine::Image img = Picture(*e);
  EXPECT_EQ(e->framesDrawn(), 1);
  EXPECT_EQ(img.width, 64);
}

TEST_F(LastFrameOnly, FramesRunOneByOneAreDrawnOnlyWhenThePictureIsAsked) {
  auto e = Start(true);
  for (int i = 0; i < 5; ++i) e->RunFrame();
  EXPECT_EQ(e->framesDrawn(), 0);
  Picture(*e);
  EXPECT_EQ(e->framesDrawn(), 1);
  e->RunFrame();
  Picture(*e);
  EXPECT_EQ(e->framesDrawn(), 2) << "a new frame's state is drawn for the next picture";
}

TEST_F(LastFrameOnly, TheOverlayKeyOnAFrameThatIsNotDrawnStillShowsTheOverlayInThePicture) {
  engine::Image plain;
  {
    auto e = Start(true);
    e->Run(10);
    plain = Picture(*e);
  }
  auto e = Start(true);
  for (int i = 0; i < 3; ++i) e->RunFrame();
  e->input().PushKeyDown(engine::Key::F3);
  e->RunFrame();
  e->input().PushKeyUp(engine::Key::F3);
  for (int i = 0; i < 6; ++i) e->RunFrame();
  EXPECT_EQ(e->framesDrawn(), 0);
  EXPECT_TRUE(e->overlay().visible());
  engine::Image shown = Picture(*e);
  ASSERT_EQ(shown.width, plain.width);
  EXPECT_FALSE(shown.rgba == plain.rgba) << "the overlay is in the kept frame";
}

}  // namespace
