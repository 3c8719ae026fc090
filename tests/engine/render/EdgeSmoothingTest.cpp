// The renderer's smoothed outlines on SDL's offscreen driver: a dark square turned on white, read
// back as pixels. Hard edges leave every pixel the square's colour or the background's; smoothed
// ones leave pixels in between along the outline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

const char* kMaterials = R"({ "Dark Sign": { "color": [0, 0, 0, 1], "unlit": true } })";

// A square turned 30 degrees in front of a camera on white; with `body` it is a rigid body (held
// still: no gravity, kinematic), the kind of thing whose outline is smoothed.
std::string TurnedSquare(bool body, float x = 0.0f, float angle = 30.0f) {
  const std::string rigidbody = body ? R"(, { "type": "Rigidbody", "useGravity": false, "isKinematic": true })" : "";
  return R"({"objects": [
    { "name": "Eye", "tag": "MainCamera", "transform": { "rotation": [0, 180, 0] },
      "components": [ { "type": "Camera", "clearFlags": "color", "backgroundColor": [1, 1, 1, 1] } ] },
    { "name": "Square", "transform": { "position": [)" + std::to_string(x) + R"(, 0, -4], "rotation": [0, 0, )" +
         std::to_string(angle) + R"(] },
      "components": [ { "type": "MeshFilter", "shape": "box", "size": [1.5, 1.5, 0.1] },
                      { "type": "MeshRenderer", "materials": ["Dark Sign"] })" + rigidbody + R"( ] }
  ]})";
}

// Pixels neither the square's dark nor the background's white, and the dark ones.
struct Census {
  int between = 0;
  int dark = 0;
  int seeThrough = 0;  // pixels whose alpha is not whole: the picture is opaque
};

Census Count(const engine::Image& img) {
  Census c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int v = img.at(x, y)[0];
      if (img.at(x, y)[3] != 255) ++c.seeThrough;
      if (v < 40) ++c.dark;
      else if (v < 235) ++c.between;
    }
  return c;
}

engine::Image Picture(engine::Engine& e) {
  e.RunFrame();
  engine::Image img;
  auto err = e.renderer().ReadPixels(img);
  EXPECT_FALSE(err) << *err;
  return img;
}

TEST(EdgeSmoothing, ABodysOutlineIsSmoothedWhileOnAndHardOtherwiseAtOnce) {
  TestEngine game(false, 1, engine::Video::Offscreen, 96, 96);
  game.assets().Write("materials.json", kMaterials);
  game.Restart();  // a new engine, reading the definitions at its first material
  ASSERT_TRUE(game.engine().renderer().antiAliasing()) << "smoothing starts on";
  const struct {
    const char* what;
    bool body;
    bool on;
    bool smoothed;
  } cases[] = {
      {"a body, smoothing on", true, true, true},
      {"a body, smoothing turned off", true, false, false},
      {"a body, smoothing turned on again", true, true, true},
      {"scenery, smoothing on", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.WriteScene("S", TurnedSquare(c.body));
    game.Load("S");
    game.engine().renderer().SetAntiAliasing(c.on);
    EXPECT_EQ(game.engine().renderer().antiAliasing(), c.on);
    const Census n = Count(Picture(game.engine()));
    EXPECT_GT(n.dark, 500) << "the square is not in the picture";
    EXPECT_EQ(n.seeThrough, 0);
    if (c.smoothed) EXPECT_GT(n.between, 40) << "the outline was not smoothed";
    else EXPECT_EQ(n.between, 0) << "a hard outline has pixels in between";
  }
}

// The outline of a thing that has moved is drawn where it is now: the same pixels as a square
// that started there, with nothing left where it was.
TEST(EdgeSmoothing, AMovedBodysOutlineFollowsIt) {
  TestEngine game(false, 1, engine::Video::Offscreen, 96, 96);
  game.assets().Write("materials.json", kMaterials);
  game.Restart();
  game.WriteScene("There", TurnedSquare(true, 0.6f, 10.0f));
  game.Load("There");
  const engine::Image there = Picture(game.engine());
  game.WriteScene("Here", TurnedSquare(true));
  game.Load("Here");
  const engine::Image before = Picture(game.engine());
  EXPECT_NE(before.rgba, there.rgba);
  engine::GameObject* square = game.engine().scene().Find("Square");
  ASSERT_NE(square, nullptr);
  square->transform().SetLocalPosition({0.6f, 0.0f, -4.0f});
  square->transform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  const engine::Image moved = Picture(game.engine());
  EXPECT_EQ(moved.rgba, there.rgba);
  EXPECT_GT(Count(moved).between, 40);
}

// An engine told never to smooth (the program's --no-aa) keeps edges hard whatever is asked later.
TEST(EdgeSmoothing, AnEngineThatMayNotSmoothKeepsEdgesHardWhenAskedTo) {
  TempDir data, assets;
  assets.Write("materials.json", kMaterials);
  assets.Write("scenes/S.json", TurnedSquare(true));
  engine::EngineConfig config;
  config.video = engine::Video::Offscreen;
  config.window.width = config.window.height = 96;
  config.window.antiAliasing = false;
  config.paths = engine::Paths::Under(data.path());
  config.assetDir = assets.path().string();
  engine::Engine e(config);
  ASSERT_TRUE(e.videoError().empty()) << e.videoError();
  ASSERT_FALSE(e.scenes().LoadNow("S").has_value());
  e.renderer().SetAntiAliasing(true);
  EXPECT_FALSE(e.renderer().antiAliasing());
  const Census n = Count(Picture(e));
  EXPECT_GT(n.dark, 500);
  EXPECT_EQ(n.between, 0);
}

}  // namespace
