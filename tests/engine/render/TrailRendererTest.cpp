// Trails: points kept only past minVertexDistance, forgotten after their time, left to fade when
// emission stops; the ribbon's width, colour and facing (or lying flat) from the head back; a disabled trail draws
// nothing and starts afresh; fields and operations from scene data.

#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "support/EngineSupport.h"

namespace render_test {
namespace {

using engine::ColorVertex;
using engine::GameObject;
using engine::TrailRenderer;

class TrailRendererTest : public ::testing::Test {
 protected:
  engine::Engine& engine() { return game_.engine(); }
  TrailRenderer* MakeTrail(float time, float minVertexDistance) {
    ball_ = engine().CreateObject("Ball");
    auto* t = ball_->AddComponent<TrailRenderer>();
    t->time = time;
    t->minVertexDistance = minVertexDistance;
    return t;
  }
  /// Puts the ball at x and runs a frame.
  void MoveTo(float x) {
    ball_->transform().SetPosition({x, 0, 0});
    game_.RunFrames(1);
  }
  std::vector<ColorVertex> Ribbon(const TrailRenderer& t, const glm::vec3& eye = {0, 5, -10}) {
    std::vector<ColorVertex> v;
    t.AppendRibbon(eye, v);
    return v;
  }

  testing_support::TestEngine game_;
  GameObject* ball_ = nullptr;
};

TEST_F(TrailRendererTest, PointsAreKeptOnlyPastMinVertexDistance) {
  TrailRenderer* t = MakeTrail(10.0f, 0.5f);
  struct Step {
    float x;
    int points;
  } steps[] = {{0.0f, 1}, {0.2f, 1}, {0.45f, 1}, {0.5f, 2}, {0.9f, 2}, {1.0f, 3}, {3.0f, 4}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    MoveTo(s.x);
    ASSERT_EQ(t->pointCount(), s.points);
  }
  EXPECT_EQ(t->points().back().position, glm::vec3(3, 0, 0)) << "newest last";
  EXPECT_EQ(t->points().front().position, glm::vec3(0, 0, 0));
}

TEST_F(TrailRendererTest, PointsAreForgottenAfterTheirTime) {
  // Frames are 1/60 s apart, so a life of 0.51 s keeps every age clear of the boundary.
  TrailRenderer* t = MakeTrail(0.51f, 0.1f);
  for (int i = 0; i < 10; ++i) MoveTo(static_cast<float>(i));
  ASSERT_EQ(t->pointCount(), 10);
  game_.RunFrames(24);  // the three oldest are now 33, 32 and 31 frames old: past 0.51 s
  EXPECT_EQ(t->pointCount(), 7);
  EXPECT_EQ(t->points().front().position.x, 3.0f);
  for (const auto& p : t->points()) EXPECT_LT(engine().time().preciseTime() - p.time, 0.51);
  game_.RunSeconds(0.6f);
  ASSERT_EQ(t->pointCount(), 1) << "a trail at rest keeps one point where it stands";
  EXPECT_EQ(t->points()[0].position, glm::vec3(9, 0, 0));
  EXPECT_TRUE(Ribbon(*t).empty()) << "a point and the head in the same place make no segment";
}

TEST_F(TrailRendererTest, StopEmittingLeavesThePointsToFadeOut) {
  TrailRenderer* t = MakeTrail(0.5f, 0.1f);
  for (int i = 0; i < 10; ++i) MoveTo(static_cast<float>(i));
  ASSERT_TRUE(engine().registry().Invoke(*t, "StopEmitting"));
  EXPECT_FALSE(t->emitting);
  for (int i = 10; i < 20; ++i) MoveTo(static_cast<float>(i));
  EXPECT_EQ(t->pointCount(), 10) << "no new points";
  EXPECT_EQ(t->points().back().position.x, 9.0f);
  std::vector<ColorVertex> v = Ribbon(*t);
  ASSERT_EQ(v.size(), 9u * 6u) << "no segment to the ball: the trail is left behind";
  for (const ColorVertex& x : v) EXPECT_LT(x.position.x, 9.5f);
  game_.RunSeconds(0.5f);
  EXPECT_EQ(t->pointCount(), 0);
  EXPECT_TRUE(Ribbon(*t).empty());
  ASSERT_TRUE(engine().registry().Invoke(*t, "StartEmitting"));
  MoveTo(30.0f);
  ASSERT_EQ(t->pointCount(), 1);
  EXPECT_EQ(t->points()[0].position.x, 30.0f);
}

// A flat trail (a rolling body's track) lies level, moved by its offset off the path (onto the
// ground under the body), and stays so from wherever it is seen: the body hides it where it covers
// it instead of the ribbon showing through the body towards the camera.
TEST_F(TrailRendererTest, AFlatRibbonLiesLevelAtItsOffsetFromAnyViewpoint) {
  TrailRenderer* t = MakeTrail(1.0f, 0.1f);
  t->startWidth = 0.3f;
  t->endWidth = 0.3f;
  t->faceCamera = false;
  t->offset = {0.0f, -0.7f, 0.0f};
  for (float x : {0.0f, 1.0f, 2.0f}) MoveTo(x);
  ASSERT_EQ(t->pointCount(), 3);
  for (const glm::vec3& eye : {glm::vec3(1, 5, -10), glm::vec3(1, 0.1f, 8), glm::vec3(-6, 2, 0)}) {
    SCOPED_TRACE(eye.x);
    std::vector<ColorVertex> v = Ribbon(*t, eye);
    ASSERT_EQ(v.size(), 2u * 6u);
    for (const ColorVertex& c : v) {
      EXPECT_NEAR(c.position.y, -0.7f, 1e-6f) << "every vertex on the ground under the path";
      EXPECT_NEAR(std::fabs(c.position.z), 0.15f, 1e-6f) << "half the width either side, level";
    }
    for (size_t i = 0; i < v.size(); i += 3) {
      const glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
      EXPECT_NEAR(std::fabs(glm::normalize(n).y), 1.0f, 1e-5f);
    }
  }
  t->offset = {0.0f, std::nanf(""), 0.0f};  // a broken offset moves nothing rather than losing the ribbon
  std::vector<ColorVertex> v = Ribbon(*t);
  ASSERT_FALSE(v.empty());
  EXPECT_NEAR(v[0].position.y, 0.0f, 1e-6f);
}

TEST_F(TrailRendererTest, RibbonNarrowsAndFadesFromTheHeadAndFacesTheCamera) {
  TrailRenderer* t = MakeTrail(1.0f, 0.1f);
  t->startWidth = 0.4f;
  t->endWidth = 0.0f;
  t->startColor = {1, 0, 0, 1};
  t->endColor = {1, 0, 0, 0};
  for (float x : {0.0f, 1.0f, 2.0f, 2.05f}) MoveTo(x);  // the last move is too short for a point
  ASSERT_EQ(t->pointCount(), 3);

  GameObject* eye = engine().CreateObject("Eye");
  eye->transform().SetPosition({1, 5, -10});
  eye->transform().LookAt({1, 0, 0});
  auto* cam = eye->AddComponent<engine::Camera>();
  const glm::vec3 eyeAt = eye->transform().position();
  std::vector<ColorVertex> v = Ribbon(*t, eyeAt);
  ASSERT_EQ(v.size(), 3u * 6u) << "head to 2, 2 to 1, 1 to 0";

  // The head segment starts at the ball, full width, full colour, uv.x 0.
  EXPECT_NEAR(glm::distance(0.5f * (v[0].position + v[5].position), glm::vec3(2.05f, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 0.4f, 1e-5f);
  EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(v[5].uv, glm::vec2(0, 1));
  // The oldest end is as narrow and faded as its age says.
  float age = static_cast<float>(engine().time().preciseTime() - t->points().front().time);
  const ColorVertex& oldLow = v[v.size() - 5];  // the last segment's far side
  const ColorVertex& oldHigh = v[v.size() - 4];
  EXPECT_NEAR(glm::distance(oldLow.position, oldHigh.position), 0.4f * (1.0f - age), 1e-5f);
  EXPECT_NEAR(oldLow.color.w, 1.0f - age, 1e-5f);
  EXPECT_NEAR(oldLow.uv.x, age, 1e-5f);

  for (size_t i = 0; i < v.size(); i += 3) {
    glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
    glm::vec3 mid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(n), glm::normalize(eyeAt - mid))), 1.0f, 0.02f)
        << "the ribbon is turned to the camera";
    glm::vec3 s0 = cam->WorldToScreenPoint(v[i].position), s1 = cam->WorldToScreenPoint(v[i + 1].position),
              s2 = cam->WorldToScreenPoint(v[i + 2].position);
    EXPECT_GT((s1.x - s0.x) * (s2.y - s0.y) - (s1.y - s0.y) * (s2.x - s0.x), 0.0f) << "counter-clockwise on screen";
  }
  EXPECT_EQ(t->blend(), engine::BlendMode::Alpha);
  t->additive = true;  // a glowing trail adds its light
  EXPECT_EQ(t->blend(), engine::BlendMode::Additive);
}

TEST_F(TrailRendererTest, DisabledTrailDrawsNothingAndStartsAfreshWhenEnabled) {
  TrailRenderer* t = MakeTrail(5.0f, 0.1f);
  for (float x : {0.0f, 1.0f, 2.0f}) MoveTo(x);
  ASSERT_FALSE(Ribbon(*t).empty());
  t->SetEnabled(false);
  EXPECT_TRUE(Ribbon(*t).empty());
  MoveTo(10.0f);
  EXPECT_EQ(t->pointCount(), 3) << "a disabled trail does not follow";
  t->SetEnabled(true);
  EXPECT_EQ(t->pointCount(), 0) << "no reach back to where it was";
  MoveTo(11.0f);
  ASSERT_EQ(t->pointCount(), 1);
  EXPECT_EQ(t->points()[0].position.x, 11.0f);
}

TEST_F(TrailRendererTest, FieldsAndOperationsComeFromSceneData) {
  game_.WriteScene("Trail", R"({"objects": [{"name": "Ball", "components": [{"type": "TrailRenderer",
      "time": 2, "startWidth": 0.3, "endWidth": 0.1, "startColor": [1, 0.5, 0, 1], "endColor": [0, 0, 1, 0],
      "minVertexDistance": 0.25, "emitting": false}]}]})");
  game_.Load("Trail");
  auto* t = engine().Find("Ball")->GetComponent<TrailRenderer>();
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->time, 2.0f);
  EXPECT_FLOAT_EQ(t->startWidth, 0.3f);
  EXPECT_FLOAT_EQ(t->endWidth, 0.1f);
  EXPECT_EQ(t->startColor, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(t->endColor, glm::vec4(0, 0, 1, 0));
  EXPECT_FLOAT_EQ(t->minVertexDistance, 0.25f);
  EXPECT_FALSE(t->emitting);
  game_.RunFrames(2);
  EXPECT_EQ(t->pointCount(), 0);
  ASSERT_TRUE(engine().registry().Invoke(*t, "StartEmitting"));
  game_.RunFrames(1);
  EXPECT_EQ(t->pointCount(), 1);
  ASSERT_TRUE(engine().registry().Invoke(*t, "Clear"));
  EXPECT_EQ(t->pointCount(), 0);
}

TEST_F(TrailRendererTest, BadValuesDrawNoNonsense) {
  TrailRenderer* t = MakeTrail(std::nanf(""), -1.0f);
  t->startWidth = -2.0f;
  t->endWidth = std::nanf("");
  for (float x : {0.0f, 1.0f, 2.0f}) MoveTo(x);
  for (const ColorVertex& v : Ribbon(*t))
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
  ball_->transform().SetPosition({std::nanf(""), 0, 0});
  game_.RunFrames(1);
  for (const auto& p : t->points()) EXPECT_TRUE(std::isfinite(p.position.x)) << "a lost ball leaves no point";
}

}  // namespace
}  // namespace render_test
