// The OpenGL renderer on SDL's offscreen driver: real frames, read back as pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "support/EngineSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureLibrary.h"

namespace {

using testing_support::TestEngine;

engine::Image Frame(TestEngine& game, int frames = 1) {
  game.RunFrames(frames);
  engine::Image img;
  auto err = game.engine().renderer().ReadPixels(img);
  EXPECT_FALSE(err) << *err;
  return img;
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
      "Checker Sign": { "texture": "Checker", "unlit": true },
      "Bumpy": { "texture": "Checker", "color": [1, 1, 1, 1], "bump": 1 },
      "White Sign": { "color": [1, 1, 1, 1], "unlit": true },
      "Red Sign": { "color": [1, 0, 0, 1], "unlit": true },
      "Plain White": { "color": [1, 1, 1, 1], "gloss": 0 },
      "Half Red Glass": { "color": [1, 0, 0, 0.5], "unlit": true, "blend": "alpha" } })");
    game.Restart();  // a new engine, reading the definitions at its first material
  }
  const uint8_t* Centre(const engine::Image& img) { return img.at(img.width / 2, img.height / 2); }
  TestEngine game;
};

TEST_F(RendererScene, TextureOffsetsMoveTheColourAndTheNormalMap) {
  game.WriteScene("S", SquareScene("Checker Sign", 0, kWorldCamera));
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
  game.engine().Find("Square")->GetComponent<engine::MeshRenderer>()->material()->SetTextureOffset("_BumpMap", {0.07f, 0.03f});
  engine::Image bumped = Frame(game);
  EXPECT_NE(lit.rgba, bumped.rgba) << "_BumpMap offset changed nothing";
}

// The window shows no alpha, so a screenshot is opaque even where blended things left the frame
// buffer's alpha below one.
TEST_F(RendererScene, AScreenshotIsOpaqueUnderBlendedSurfaces) {
  game.WriteScene("S", SquareScene("Half Red Glass", 0, kWorldCamera));
  game.Load("S");
  const engine::Image img = Frame(game);
  EXPECT_GT(Centre(img)[0], 100) << "the glass is not in the middle";
  EXPECT_GT(Centre(img)[2], 100) << "the blue does not show through the glass";
  for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255) << "pixel " << i / 4;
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

// A texture seen from far away is drawn from its smallest mipmap levels. Texels alternating black
// and white there must look like the grey that mixes their light (188 in sRGB), as a plain texture
// of that grey does; a missing level would draw black, a mean of the sRGB bytes a darker 128.
TEST_F(RendererScene, FarTexturesShowTheMeanOfTheirTexelsInLinearLight) {
  game.assets().Write("materials.json", R"({
    "Fine": { "texture": "Fine Checker", "unlit": true, "tiling": [64, 64] },
    "Grey": { "texture": "Mean Grey", "unlit": true, "tiling": [64, 64] } })");
  game.Restart();
  engine::TextureLibrary& textures = game.engine().textures();
  textures.Register("Fine Checker", [](engine::texture_canvas::Canvas& c, uint32_t) {
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x)
        c.colour[static_cast<size_t>(y * c.size + x)] = glm::vec3((x + y) % 2 ? 1.0f : 0.0f);
  }, 0.0f);
  textures.Register("Mean Grey", [](engine::texture_canvas::Canvas& c, uint32_t) {
    std::fill(c.colour.begin(), c.colour.end(), glm::vec3(187.5f / 255.0f));
  }, 0.0f);
  int centre[2] = {};
  for (int i = 0; i < 2; ++i) {
    game.WriteScene("S", SquareScene(i == 0 ? "Fine" : "Grey", 0, kWorldCamera));
    game.Load("S");
    centre[i] = Centre(Frame(game))[0];
  }
  EXPECT_NEAR(centre[0], centre[1], 3) << "fine checker " << centre[0] << ", its mean grey " << centre[1];
  EXPECT_GT(centre[1], 150);
}

// The shadow map is kept while nothing that casts moves. A caster moved must take its shadow with
// it: the picture then is the one a fresh start with the caster there draws, and reading it again
// (a screenshot draws the frame once more) changes nothing.
TEST_F(RendererScene, AMovedCasterTakesItsShadowAlongAndAScreenshotReadsTheSameFrame) {
  auto scene = [](float x) {
    return R"({"objects": [)" + std::string(kWorldCamera) + R"(,
      { "name": "Sun", "transform": { "rotation": [20, 170, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Wall", "transform": { "position": [0, 0, -12] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [30, 30, 1] },
                        { "type": "MeshRenderer", "materials": ["Plain White"] } ] },
      { "name": "Block", "transform": { "position": [)" + std::to_string(x) + R"(, 1, -7] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [1, 1, 1] },
                        { "type": "MeshRenderer", "materials": ["Red Sign"] } ] } ]})";
  };
  game.WriteScene("Left", scene(-1.0f));
  game.WriteScene("Right", scene(1.0f));
  game.Load("Left");
  const engine::Image left = Frame(game, 2);
  game.engine().Find("Block")->transform().SetPosition({1.0f, 1.0f, -7.0f});
  const engine::Image moved = Frame(game, 2);
  engine::Image again;
  ASSERT_FALSE(game.engine().renderer().ReadPixels(again));
  EXPECT_TRUE(again.rgba == moved.rgba) << "reading the frame a second time gave another picture";
  game.Restart();
  game.Load("Right");
  const engine::Image right = Frame(game, 2);
  ASSERT_NE(left.rgba, right.rgba);
  EXPECT_TRUE(moved.rgba == right.rgba) << "the shadow stayed where the block was";
}

// The shadow map is drawn only where surfaces that take shadows lie. A small wall and a large one
// in the same place must show the same shadow, texel for texel, where the small one is.
TEST_F(RendererScene, AShadowIsTheSameOnASmallReceiverAsOnALargeOne) {
  auto scene = [](int wallSize) {
    return R"({"objects": [)" + std::string(kWorldCamera) + R"(,
      { "name": "Sun", "transform": { "rotation": [35, 155, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Wall", "transform": { "position": [0, 0, -12] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [)" + std::to_string(wallSize) + ", " +
           std::to_string(wallSize) + R"(, 1] },
                        { "type": "MeshRenderer", "materials": ["Plain White"] } ] },
      { "name": "Block", "transform": { "position": [0, 0, -9] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [1, 1, 1] },
                        { "type": "MeshRenderer", "materials": ["Red Sign"], "receiveShadows": false } ] } ]})";
  };
  game.WriteScene("Large", scene(30));
  game.WriteScene("Small", scene(8));
  game.Load("Large");
  const engine::Image large = Frame(game, 2);
  game.Restart();
  game.Load("Small");
  const engine::Image small = Frame(game, 2);
  // The small wall's face on the screen: where the small picture is not the blue background.
  int compared = 0, shadowed = 0, differ = 0, largeShadowed = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      const uint8_t* s = small.at(x, y);
      const uint8_t* l = large.at(x, y);
      if (s[2] > 200 && s[0] < 60) continue;  // background
      if (s[0] > 200 && s[1] < 60) continue;  // the red block itself
      ++compared;
      if (s[0] < 215) ++shadowed;  // the lit wall is about 234, its shadow about 194
      if (l[0] < 215) ++largeShadowed;
      if (s[0] != l[0] || s[1] != l[1] || s[2] != l[2]) ++differ;
    }
  ASSERT_GT(compared, 200);
  EXPECT_GT(shadowed, 20) << "no shadow on the small wall; on the large one " << largeShadowed;
  EXPECT_EQ(differ, 0) << "of " << compared << " pixels of the small wall";
}

// A round body's contact shadow lies on the ground under it, as dark at its core as the shadow the
// body casts into the shadow map, with an edge that fades evenly over several pixels (no steps of
// the map's texels, no dither): no pixel of the floor stands out from all its neighbours.
TEST_F(RendererScene, AContactShadowIsAsDarkAsTheMapsShadowWithASmoothEdge) {
  auto scene = [](bool contact) {
    return R"({"objects": [
      { "name": "Eye", "tag": "MainCamera", "transform": { "position": [0, 9, 0], "rotation": [90, 0, 0] },
        "components": [ { "type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 1, 1] } ] },
      { "name": "Sun", "transform": { "rotation": [35, 0, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "MeshFilter", "shape": "box", "size": [40, 1, 40] },
                        { "type": "BoxCollider", "size": [40, 1, 40] },
                        { "type": "MeshRenderer", "materials": ["Mid Grey"] } ] },
      { "name": "Ball", "transform": { "position": [0, 1, -1.5] },
        "components": [ { "type": "MeshFilter", "shape": "sphere", "size": [2, 2, 2] },
                        { "type": "SphereCollider", "radius": 1 },
                        { "type": "MeshRenderer", "materials": ["Red Sign"], "receiveShadows": false,
                          "castShadows": )" + std::string(contact ? "false" : "true") + R"( }
                        )" + (contact ? R"(, { "type": "ContactShadow", "radius": 1 })" : "") + R"( ] } ]})";
  };
  // A mid-grey floor, the ground the shadow's darkness is matched on.
  game.assets().Write("materials.json", R"({
    "Red Sign": { "color": [1, 0, 0, 1], "unlit": true },
    "Mid Grey": { "color": [0.5, 0.5, 0.5, 1], "gloss": 0 } })");
  game.Restart();
  game.WriteScene("Contact", scene(true));
  game.WriteScene("Map", scene(false));
  auto onFloor = [](const engine::Image& img, int x, int y) {  // neither the red ball nor the blue sky
    const uint8_t* p = img.at(x, y);
    return p[0] < p[1] + 40 && p[2] < p[1] + 40;
  };
  auto darkest = [&](const engine::Image& img) {
    int d = 255;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (onFloor(img, x, y)) d = std::min(d, static_cast<int>(img.at(x, y)[1]));
    return d;
  };
  game.Load("Map");
  const int mapShadow = darkest(Frame(game, 2));
  game.Restart();
  game.Load("Contact");
  const engine::Image img = Frame(game, 2);
  const int lit = img.at(2, 2)[1];
  const int core = darkest(img);
  ASSERT_GT(lit - mapShadow, 12) << "no shadow from the map to compare with";
  EXPECT_NEAR(core, mapShadow, 5) << "lit floor " << lit;
  // Down the column through the shadow: the pixels between a tenth and nine tenths of the way
  // from the core to the lit floor.
  int between = 0;
  const int x = img.width / 2;
  for (int y = 0; y < img.height; ++y) {
    if (!onFloor(img, x, y)) continue;
    const int g = img.at(x, y)[1];
    if (g > core + (lit - core) / 10 && g < lit - (lit - core) / 10) ++between;
  }
  EXPECT_GE(between, 4) << "the edge is a hard step";
  int isolated = 0;
  for (int y = 1; y + 1 < img.height; ++y)
    for (int xx = 1; xx + 1 < img.width; ++xx) {
      if (!onFloor(img, xx, y) || !onFloor(img, xx - 1, y) || !onFloor(img, xx + 1, y) || !onFloor(img, xx, y - 1) ||
          !onFloor(img, xx, y + 1))
        continue;
      auto g = [&](int px, int py) { return static_cast<int>(img.at(px, py)[1]); };
      const int v = g(xx, y);
      const int n[4] = {g(xx - 1, y), g(xx + 1, y), g(xx, y - 1), g(xx, y + 1)};
      if (std::all_of(std::begin(n), std::end(n), [&](int w) { return v > w + 3; }) ||
          std::all_of(std::begin(n), std::end(n), [&](int w) { return v < w - 3; }))
        ++isolated;
    }
  EXPECT_EQ(isolated, 0);
}

// The sky's program is built with and without its stars: a night sky must show some (single bright
// texels well above the dark sky round them), a noon sky none.
TEST_F(RendererScene, TheNightSkyHasStarsAndTheNoonSkyNone) {
  auto scene = [](float hour) {
    return R"({"objects": [
      { "name": "Eye", "tag": "MainCamera", "transform": { "rotation": [-60, 180, 0] },
        "components": [ { "type": "Camera", "clearFlags": "sky" } ] },
      { "name": "Sky", "components": [ { "type": "Sky", "hour": )" + std::to_string(hour) + R"(, "cloudDensity": 0 } ] },
      { "name": "Sun", "transform": { "rotation": [30, 200, 0] }, "components": [ { "type": "Light" } ] } ]})";
  };
  auto stars = [&](float hour) {
    game.WriteScene("S", scene(hour));
    game.Load("S");
    const engine::Image img = Frame(game, 2);
    int count = 0;
    for (int y = 1; y + 1 < img.height; ++y)
      for (int x = 1; x + 1 < img.width; ++x) {
        auto sum = [&](int px, int py) { return img.at(px, py)[0] + img.at(px, py)[1] + img.at(px, py)[2]; };
        const int around = sum(x - 1, y) + sum(x + 1, y) + sum(x, y - 1) + sum(x, y + 1);
        if (sum(x, y) > around / 4 + 90) ++count;
      }
    return count;
  };
  EXPECT_GT(stars(0.0f), 0) << "no stars at midnight";
  EXPECT_EQ(stars(12.0f), 0) << "stars at noon";
}

TEST(RendererHeadless, NullRendererHasNoPicture) {
  TestEngine game;
  game.RunFrames(2);
  engine::Image img;
  EXPECT_TRUE(game.engine().renderer().ReadPixels(img).has_value());
  EXPECT_TRUE(game.engine().SaveScreenshot((game.data().path() / "x.png").string()).has_value());
}

}  // namespace
