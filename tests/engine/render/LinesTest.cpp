// The line-drawing service: 2D lines as quads of their width in pixels; point sets projected onto
// the drawing camera's plane (the star field), where a point lands on the pixel it is seen at with
// the size in pixels it asks for; points behind or outside the view, other cameras and a destroyed
// camera draw nothing; sets by name; bad sets warned about and drawn safely.

#include "engine/render/Lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "support/EngineSupport.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::ColorVertex;
using engine::LineSet;
using engine::Lines;

class LinesTest : public ::testing::Test {
 protected:
  engine::Engine& engine() { return game_.engine(); }
  Lines& lines() { return game_.engine().lines(); }
  Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
    engine::GameObject* o = engine().CreateObject("Camera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  std::vector<ColorVertex> Screen() {
    std::vector<ColorVertex> v;
    lines().AppendScreenLines(engine().screen(), v);
    return v;
  }
  std::vector<ColorVertex> Points(const Camera& camera) {
    std::vector<ColorVertex> v;
    lines().AppendPlanePoints(camera, v);
    return v;
  }
  testing_support::TestEngine game_;
};

/// Twice the signed area of a triangle's x, y: above 0 when counter-clockwise (pixels, y up).
float Turn(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(LinesTest, ScreenLineIsAQuadOfItsWidthBetweenItsEnds) {
  const glm::vec4 yellow(1, 1, 0, 1);
  lines().Make2D("Line", {{0, 100}, {539, 300}}, 2.0f, yellow);
  std::vector<ColorVertex> v = Screen();
  ASSERT_EQ(v.size(), 6u);
  // Vertex order: start right side, end right side, end left side, start right, end left, start left.
  EXPECT_NEAR(glm::distance(0.5f * (v[0].position + v[5].position), glm::vec3(0, 100, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(0.5f * (v[1].position + v[2].position), glm::vec3(539, 300, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 2.0f, 1e-4f) << "2 pixels wide";
  glm::vec2 along = glm::normalize(glm::vec2(539, 200)), across = glm::vec2(v[5].position - v[0].position);
  EXPECT_NEAR(glm::dot(along, across), 0.0f, 1e-4f) << "square to the line";
  for (size_t i = 0; i < v.size(); i += 3) {
    EXPECT_GT(Turn(v[i].position, v[i + 1].position, v[i + 2].position), 0.0f);
    for (size_t k = i; k < i + 3; ++k) {
      EXPECT_EQ(v[k].position.z, 0.0f);
      EXPECT_EQ(v[k].color, yellow);
    }
  }
  EXPECT_EQ(v[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(v[5].uv, glm::vec2(0, 1));
  EXPECT_EQ(v[2].uv, glm::vec2(1, 1));

  // A polyline with a repeated point: the empty segment is skipped, uv.x runs over the whole length.
  lines().Make2D("Line", {{0, 0}, {100, 0}, {100, 0}, {100, 50}}, 4.0f, yellow);
  v = Screen();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_NEAR(v[1].uv.x, 100.0f / 150.0f, 1e-5f);
  EXPECT_NEAR(v[6].uv.x, 100.0f / 150.0f, 1e-5f);
  EXPECT_NEAR(v[7].uv.x, 1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(v[0].position.y - v[5].position.y), 4.0f, 1e-5f);

  lines().SetActive("Line", false);
  EXPECT_TRUE(Screen().empty());
  lines().Make2D("Dot", {{5, 5}}, 2.0f, yellow);
  lines().Make2D("Empty", {}, 2.0f, yellow);
  EXPECT_TRUE(Screen().empty()) << "one point or none makes no segment";
}

TEST_F(LinesTest, PointLandsWhereItIsSeenOnThePlaneWithItsPixelSize) {
  struct Case {
    const char* name;
    bool orthographic;
    glm::vec3 position, euler;
  };
  const Case cases[] = {
      {"perspective, level", false, {0, 0, 0}, {0, 0, 0}},
      {"perspective, turned", false, {4, 3, 20}, {-20, 200, 8}},
      {"orthographic, turned", true, {-2, 5, 1}, {30, 60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera(c.position, c.euler);
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 30.0f;
    lines().SetCamera(cam);
    lines().planeDistance = cam->farClipPlane - 1.0f;
    const engine::Transform& t = cam->transform();
    const glm::vec3 ahead = t.TransformPoint({0, 0, 50}), aside = t.TransformPoint({3, -2, 40});
    lines().MakePoints("Stars", {ahead, aside}, {}, {1.5f, 2.5f}, 2.0f);
    std::vector<ColorVertex> v = Points(*cam);
    ASSERT_EQ(v.size(), 12u);

    glm::vec3 centre = 0.5f * (v[0].position + v[2].position);
    glm::vec3 s = cam->WorldToScreenPoint(centre);
    EXPECT_NEAR(s.x, 270.0f, 0.05f) << "the middle of the 540 x 960 screen";
    EXPECT_NEAR(s.y, 480.0f, 0.05f);
    EXPECT_NEAR(s.z, 999.0f, 0.01f) << "on the plane";

    glm::vec3 seen = cam->WorldToScreenPoint(aside);
    glm::vec3 drawn = cam->WorldToScreenPoint(0.5f * (v[6].position + v[8].position));
    EXPECT_NEAR(drawn.x, seen.x, 0.05f);
    EXPECT_NEAR(drawn.y, seen.y, 0.05f);
    EXPECT_NEAR(drawn.z, 999.0f, 0.01f);

    for (size_t q = 0; q < 2; ++q) {
      const float pixels = q == 0 ? 3.0f : 5.0f;  // widths[i] * width
      glm::vec3 bl = cam->WorldToScreenPoint(v[q * 6].position), br = cam->WorldToScreenPoint(v[q * 6 + 1].position),
                tr = cam->WorldToScreenPoint(v[q * 6 + 2].position);
      EXPECT_NEAR(br.x - bl.x, pixels, 0.02f);
      EXPECT_NEAR(tr.y - br.y, pixels, 0.02f);
      EXPECT_EQ(v[q * 6].color, glm::vec4(1.0f)) << "no colours: white";
    }
    for (size_t i = 0; i < v.size(); i += 3) {
      glm::vec3 a = cam->WorldToScreenPoint(v[i].position), b = cam->WorldToScreenPoint(v[i + 1].position),
                d = cam->WorldToScreenPoint(v[i + 2].position);
      EXPECT_GT(Turn(a, b, d), 0.0f) << "counter-clockwise on screen";
    }
    engine().Destroy(&cam->gameObject());
    game_.RunFrames(1);
  }
}

TEST_F(LinesTest, PointsBehindOrOutsideTheViewAreSkipped) {
  Camera* cam = MakeCamera({1, 2, 3}, {10, 140, 0});
  lines().SetCamera(cam);
  const engine::Transform& t = cam->transform();
  const glm::vec4 red(1, 0, 0, 1);
  lines().MakePoints("Stars",
                     {t.TransformPoint({0, 0, -5}), t.TransformPoint({5, 0, 0}), t.TransformPoint({100, 0, 1}),
                      glm::vec3(std::nanf(""), 0, 0), t.TransformPoint({1, 1, 30})},
                     {glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1), red}, {}, 2.0f);
  std::vector<ColorVertex> v = Points(*cam);
  ASSERT_EQ(v.size(), 6u) << "only the point ahead inside the view";
  EXPECT_EQ(v[0].color, red);
}

TEST_F(LinesTest, OnlyTheDrawingCameraDrawsPoints) {
  Camera* drawing = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
  lines().MakePoints("Stars", {{0, 0, 100}}, {}, {}, 2.0f);
  EXPECT_TRUE(Points(*drawing).empty()) << "no drawing camera yet";
  lines().SetCamera(drawing);
  EXPECT_EQ(Points(*drawing).size(), 6u);
  EXPECT_TRUE(Points(*other).empty());
  engine().Destroy(&drawing->gameObject());
  game_.RunFrames(1);
  EXPECT_EQ(lines().camera(), nullptr) << "a destroyed camera reads as none";
  EXPECT_TRUE(Points(*other).empty());
}

TEST_F(LinesTest, SetsAreMadeFoundReplacedAndRemovedByName) {
  LineSet* line = lines().Make2D("Line", {{0, 0}, {10, 0}}, 2.0f, glm::vec4(1));
  lines().MakePoints("Stars", {{0, 0, 10}}, {}, {}, 1.0f);
  EXPECT_EQ(lines().setCount(), 2);
  EXPECT_EQ(lines().Find("Line"), line);
  EXPECT_EQ(lines().Find("Stars")->kind, LineSet::Kind::Points);
  EXPECT_EQ(lines().Find("Nothing"), nullptr);

  EXPECT_EQ(lines().Make2D("Line", {{0, 0}, {0, 10}, {10, 10}}, 3.0f, glm::vec4(1)), line) << "remade in place";
  EXPECT_EQ(lines().setCount(), 2);
  EXPECT_EQ(Screen().size(), 12u);
  line->screenPoints.pop_back();  // a change through the pointer shows in the next frame's geometry
  EXPECT_EQ(Screen().size(), 6u);
  EXPECT_TRUE(lines().Redraw("Line"));

  EXPECT_TRUE(lines().SetActive("Line", false));
  EXPECT_TRUE(Screen().empty());
  EXPECT_FALSE(lines().SetActive("Nothing", true));
  EXPECT_TRUE(lines().Remove("Line"));
  EXPECT_FALSE(lines().Remove("Line"));
  EXPECT_EQ(lines().Find("Line"), nullptr);
  lines().Clear();
  EXPECT_EQ(lines().setCount(), 0);
}

TEST_F(LinesTest, BadSetsAreWarnedAboutAndDrawnSafely) {
  engine::LogCapture log;
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  lines().SetCamera(cam);

  std::vector<glm::vec3> many(Lines::kPointCap + 1, glm::vec3(0, 0, 100));
  LineSet* big = lines().MakePoints("Big", many, {}, {}, 1.0f);
  EXPECT_TRUE(log.Contains("Lines: set 'Big' has 100001 points; drawing the first 100000"));
  EXPECT_EQ(big->points.size(), Lines::kPointCap);
  big->points.push_back(glm::vec3(0, 0, 100));
  log.Clear();
  EXPECT_TRUE(lines().Redraw("Big"));
  EXPECT_TRUE(log.Contains("'Big' has 100001 points"));
  EXPECT_FALSE(lines().Redraw("Nothing"));
  lines().Remove("Big");

  lines().MakePoints("Short", {{0, 0, 100}, {1, 0, 100}, {2, 0, 100}}, {glm::vec4(1, 0, 0, 1), glm::vec4(1, 0, 0, 1)},
                     {std::nanf(""), 1.0f}, 2.0f);
  EXPECT_TRUE(log.Contains("'Short' has 2 colours for 3 points"));
  EXPECT_TRUE(log.Contains("'Short' has 2 widths for 3 points"));
  std::vector<ColorVertex> v = Points(*cam);
  ASSERT_EQ(v.size(), 12u) << "the point of width NaN is skipped";
  EXPECT_EQ(v[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v[6].color, glm::vec4(1)) << "past the colours: white";

  lines().Make2D("Thin", {{0, 0}, {10, 0}}, 0.0f, glm::vec4(1));
  EXPECT_TRUE(log.Contains("'Thin' has width"));
  lines().Make2D("Broken", {{0, 0}, {std::nanf(""), 5}, {10, 0}}, 2.0f, glm::vec4(1));
  EXPECT_TRUE(Screen().empty()) << "no segment with a NaN end, nothing of width 0";
  lines().planeDistance = -5.0f;
  EXPECT_TRUE(Points(*cam).empty());
}

}  // namespace
}  // namespace render_test
