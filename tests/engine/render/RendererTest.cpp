// The OpenGL renderer on SDL's offscreen driver: real frames, read back as pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/platform/Window.h"

namespace {

using testing_support::TestEngine;

struct Region {
  double mean[3] = {0, 0, 0};
  double variance = 0;  // of the brightness
};

// Pixels of a box around (cx, cy), y measured up from the bottom like screen points.
Region Measure(const engine::Image& img, int cx, int cy, int half) {
  Region r;
  std::vector<double> lum;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const uint8_t* p = img.at(x, img.height - 1 - y);
      for (int c = 0; c < 3; ++c) r.mean[c] += p[c];
      lum.push_back(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
    }
  if (lum.empty()) return r;
  for (double& m : r.mean) m /= static_cast<double>(lum.size());
  double avg = 0;
  for (double l : lum) avg += l;
  avg /= static_cast<double>(lum.size());
  for (double l : lum) r.variance += (l - avg) * (l - avg);
  r.variance /= static_cast<double>(lum.size());
  return r;
}

engine::Image Frame(TestEngine& game, int frames = 1) {
  game.RunFrames(frames);
  engine::Image img;
  auto err = game.engine().renderer().ReadPixels(img);
  EXPECT_FALSE(err) << *err;
  return img;
}

void SetNight(engine::Sky& sky) {
  sky.hour = 19.0f;
  sky.rayleighMultiplier = 7.47f;
  sky.mieMultiplier = 2.27f;
  sky.brightness = 0.76f;
  sky.contrast = 2.87f;
  sky.directionality = 0.64f;
  sky.haziness = 0.24f;
  sky.sunMeshSize = 1.83f;
  sky.sunLightIntensity = 0.3f;
  sky.ambientIntensity = 0.73f;
  sky.cloudSharpness = 1.9f;
  sky.cloudBrightness = 1.0f;
}

TEST(RendererWindow, ASizePastTheLargestWindowIsRefusedWithAMessageAndNothingDrawn) {
  TestEngine game(false, 1, engine::Video::Offscreen, 8192, 8192);
  const std::string& error = game.engine().videoError();
  EXPECT_NE(error.find("8192x8192"), std::string::npos) << error;
  EXPECT_NE(error.find(std::to_string(engine::kMaxWindowSide)), std::string::npos) << error;
  game.WriteScene("Empty", R"({"objects": []})");
  game.Load("Empty");
  game.RunFrames(2);
  EXPECT_TRUE(game.engine().SaveScreenshot((game.data().path() / "big.png").string()).has_value());
}

TEST(RendererShowcase, FrameHasTheWindowSizeAndShowsTheRackLitByDayAndDarkAtNight) {
  TestEngine game(true, 1, engine::Video::Offscreen, 540, 960);
  ASSERT_TRUE(game.engine().videoError().empty()) << game.engine().videoError();
  game.Load("Showcase");
  engine::Image noon = Frame(game, 30);
  ASSERT_EQ(noon.width, 540);
  ASSERT_EQ(noon.height, 960);
  Region whole = Measure(noon, 270, 480, 480);
  EXPECT_GT(whole.variance, 200.0) << "the picture is nearly one flat colour";

  engine::Camera* camera = engine::Camera::Main(game.engine());
  ASSERT_NE(camera, nullptr);
  glm::vec3 rack = camera->WorldToScreenPoint({0.0f, 1.0f, -48.5f});
  ASSERT_GT(rack.z, 0.0f);
  Region noonRack = Measure(noon, static_cast<int>(rack.x), static_cast<int>(rack.y), 20);

  auto* sky = game.engine().scene().FindObjectOfType<engine::Sky>();
  ASSERT_NE(sky, nullptr);
  SetNight(*sky);
  engine::Image night = Frame(game);
  Region nightRack = Measure(night, static_cast<int>(rack.x), static_cast<int>(rack.y), 20);
  double noonLight = noonRack.mean[0] + noonRack.mean[1] + noonRack.mean[2];
  double nightLight = nightRack.mean[0] + nightRack.mean[1] + nightRack.mean[2];
  EXPECT_GT(noonLight, nightLight * 1.5) << "noon " << noonLight << ", night " << nightLight;

  auto path = game.data().path() / "showcase.png";
  EXPECT_FALSE(game.engine().SaveScreenshot(path.string()));
  engine::Image back;
  ASSERT_FALSE(engine::ReadPng(path.string(), back));
  EXPECT_EQ(back.width, 540);
  EXPECT_EQ(back.rgba, night.rgba);
}

// A camera at the origin looking along -z at a square 4 units away, lit or not, on a layer.
std::string SquareScene(const std::string& material, int layer, const std::string& cameras) {
  return R"({"objects": [)" + cameras + R"(,
    { "name": "Square", "layer": )" + std::to_string(layer) + R"(, "transform": { "position": [0, 0, -4] },
      "components": [ { "type": "MeshFilter", "shape": "box", "size": [3, 3, 0.1] },
                      { "type": "MeshRenderer", "materials": [")" + material + R"("] } ] }
  ]})";
}

const char* kWorldCamera = R"(
    { "name": "Eye", "tag": "MainCamera", "transform": { "rotation": [0, 180, 0] },
      "components": [ { "type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 1, 1] } ] })";

class RendererScene : public ::testing::Test {
 protected:
  RendererScene() : game(false, 1, engine::Video::Offscreen, 128, 128) {
    game.assets().Write("materials.json", R"({
      "Marble Sign": { "texture": "Brown Marble", "unlit": true },
      "Bumpy": { "texture": "Brown Marble", "color": [1, 1, 1, 1], "bump": 1 },
      "White Sign": { "color": [1, 1, 1, 1], "unlit": true },
      "Red Sign": { "color": [1, 0, 0, 1], "unlit": true },
      "Plain White": { "color": [1, 1, 1, 1], "gloss": 0 } })");
    game.Restart();  // the material definitions are read when the engine starts
  }
  const uint8_t* Centre(const engine::Image& img) { return img.at(img.width / 2, img.height / 2); }
  TestEngine game;
};

TEST_F(RendererScene, TextureOffsetsMoveTheColourAndTheNormalMap) {
  game.WriteScene("S", SquareScene("Marble Sign", 0, kWorldCamera));
  game.Load("S");
  engine::Image before = Frame(game);
  auto* r = game.engine().Find("Square")->GetComponent<engine::MeshRenderer>();
  r->material()->SetTextureOffset("_MainTex", {0.37f, 0.21f});
  engine::Image after = Frame(game);
  EXPECT_NE(before.rgba, after.rgba) << "_MainTex offset changed nothing";

  // The normal map shows only under light: a lit material with a sun.
  game.WriteScene("L", R"({"objects": [)" + std::string(kWorldCamera) + R"(,
    { "name": "Sun", "transform": { "rotation": [30, 200, 0] }, "components": [ { "type": "Light" } ] },
    { "name": "Square", "transform": { "position": [0, 0, -4] },
      "components": [ { "type": "MeshFilter", "shape": "box", "size": [3, 3, 0.1] },
                      { "type": "MeshRenderer", "materials": ["Bumpy"] } ] } ]})");
  game.Load("L");
  engine::Image lit = Frame(game);
  game.engine().Find("Square")->GetComponent<engine::MeshRenderer>()->material()->SetTextureOffset("_BumpMap", {0.5f, 0.25f});
  engine::Image bumped = Frame(game);
  EXPECT_NE(lit.rgba, bumped.rgba) << "_BumpMap offset changed nothing";
}

TEST_F(RendererScene, DeactivatedCameraDrawsNothing) {
  game.WriteScene("S", SquareScene("White Sign", 0, kWorldCamera));
  game.Load("S");
  engine::Image on = Frame(game);
  EXPECT_GT(Centre(on)[0], 200) << "the white square is not in the middle";
  EXPECT_GT(on.at(2, 2)[2], 200) << "the background is not the camera's blue";

  game.engine().Find("Eye")->SetActive(false);
  engine::Image off = Frame(game);
  for (size_t i = 0; i < off.rgba.size(); i += 4)
    ASSERT_TRUE(off.rgba[i] == 0 && off.rgba[i + 1] == 0 && off.rgba[i + 2] == 0) << "pixel " << i / 4 << " was drawn";
  EXPECT_EQ(game.engine().renderer().stats().cameras, 0);
}

TEST_F(RendererScene, WorldCamerasLeaveTheInterfaceLayerToTheInterfaceCamera) {
  const std::string uiCamera = std::string(kWorldCamera) + R"(,
    { "name": "UI Camera", "transform": { "rotation": [0, 180, 0] },
      "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 1, "depth": 1,
                        "clearFlags": "depth", "cullingMask": 32 } ] })";
  game.WriteScene("S", SquareScene("White Sign", engine::Camera::kUILayer, uiCamera));
  game.Load("S");
  engine::GameObject* ui = game.engine().Find("UI Camera");  // Find sees active objects only
  ASSERT_NE(ui, nullptr);
  ui->SetActive(false);
  engine::Image worldOnly = Frame(game);
  EXPECT_LT(Centre(worldOnly)[0], 30) << "a world camera drew the interface layer";
  EXPECT_GT(Centre(worldOnly)[2], 200);

  ui->SetActive(true);
  engine::Image both = Frame(game);
  EXPECT_GT(Centre(both)[0], 200) << "the interface camera did not draw its layer";
  EXPECT_GT(both.at(2, 2)[2], 200) << "the interface camera cleared the world's picture";
}

// A "depth" camera draws over the world camera's picture as if over a cleared depth buffer: it
// clears depth before its first mesh (which writes depth), and its effects, drawn before anything
// writes depth, go without the depth test rather than waiting on a clear. Either way its red thing
// lies behind the world camera's white square and shows only if the first camera's depth is not
// used against it.
TEST_F(RendererScene, ADepthCameraDrawsOverTheWorldAsOverAClearedDepth) {
  const struct {
    const char* what;
    const char* object;
  } cases[] = {
      {"a mesh", R"({ "name": "Far Square", "layer": 5, "transform": { "position": [0, 0, -8] },
          "components": [ { "type": "MeshFilter", "shape": "box", "size": [1, 1, 0.1] },
                          { "type": "MeshRenderer", "materials": ["Red Sign"] } ] })"},
      {"an effect", R"({ "name": "Far Glow", "layer": 5, "transform": { "position": [0, 0, -8] },
          "components": [ { "type": "ParticleSystem", "loop": true, "playOnAwake": true, "bursts": [[0, 1]],
                            "startLifetime": [100, 100], "startSpeed": [0, 0], "startSize": [4, 4], "endSize": 1,
                            "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 1], "maxParticles": 4,
                            "additive": false } ] })"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cameras = std::string(kWorldCamera) + R"(,
      { "name": "Second Eye", "transform": { "rotation": [0, 180, 0] },
        "components": [ { "type": "Camera", "depth": 1, "clearFlags": "depth", "cullingMask": 32 } ] },
      )" + c.object;
    game.WriteScene("S", SquareScene("White Sign", 0, cameras));
    game.Load("S");
    engine::Image both = Frame(game, 3);
    EXPECT_GT(Centre(both)[0], 200);
    EXPECT_LT(Centre(both)[1], 60) << "the second camera's red was hidden by the first camera's depth";
    EXPECT_GT(both.at(2, 2)[2], 200) << "the depth camera cleared the picture";
  }
}

TEST_F(RendererScene, FogFadesDistantThingsAndASceneCanSwitchItOff) {
  // A white square far away under a red linear fog that is full beyond 50 units.
  auto scene = [](bool fog) {
    return R"({"objects": [)" + std::string(kWorldCamera) + R"(,
      { "name": "Sun", "transform": { "rotation": [30, 200, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Air", "components": [ { "type": "RenderSettings", "fog": )" + (fog ? "true" : "false") + R"(,
          "fogColor": [1, 0, 0], "fogStart": 10, "fogEnd": 50 } ] },
      { "name": "Square", "transform": { "position": [0, 0, -80] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [60, 60, 1] },
                        { "type": "MeshRenderer", "materials": ["Plain White"] } ] } ]})";
  };
  game.WriteScene("Fog", scene(true));
  game.WriteScene("Clear", scene(false));
  game.Load("Fog");
  engine::Image foggy = Frame(game);
  const uint8_t* fogged = Centre(foggy);
  EXPECT_GT(fogged[0], 200);
  EXPECT_LT(fogged[1], 40) << "the far square is not the fog's red";
  game.Load("Clear");
  engine::Image clear = Frame(game);
  EXPECT_GT(Centre(clear)[1], 100) << "without fog the square keeps its own colour";
}

TEST(RendererHeadless, NullRendererHasNoPicture) {
  TestEngine game;
  game.RunFrames(2);
  engine::Image img;
  EXPECT_TRUE(game.engine().renderer().ReadPixels(img).has_value());
  EXPECT_TRUE(game.engine().SaveScreenshot((game.data().path() / "x.png").string()).has_value());
}

}  // namespace
