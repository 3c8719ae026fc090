// The showcase scene drawn by the OpenGL renderer on SDL's offscreen driver: a real frame of the
// window's size with the rack lit by day and dark at night, saved and read back as the same pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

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

engine::Image Frame(TestGame& game, int frames = 1) {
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

TEST(Showcase, FrameHasTheWindowSizeAndShowsTheRackLitByDayAndDarkAtNight) {
  TestGame game(true, 1, engine::Video::Offscreen, 540, 960);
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

}  // namespace
