// The interface's draw list: what it leaves out (off the screen, no area, clear) and which batches it
// joins (plain colour with an image that keeps a white block), so the HUD costs few draw calls.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/UiDrawList.h"

namespace {

using engine::ColorVertex;
using engine::Image;
using engine::UiDrawList;

// A quad from (x0, y0) to (x1, y1) at z 0 with uv (0, 0) everywhere.
void Quad(UiDrawList& list, const std::shared_ptr<const Image>& image, float x0, float y0, float x1, float y1) {
  ColorVertex a{{x0, y0, 0}, {0, 0}, glm::vec4(1)}, b{{x1, y0, 0}, {0, 0}, glm::vec4(1)};
  ColorVertex c{{x1, y1, 0}, {0, 0}, glm::vec4(1)}, d{{x0, y1, 0}, {0, 0}, glm::vec4(1)};
  list.AddQuad(image, 1, a, b, c, d);
}

TEST(UiDrawList, LeavesOutTrianglesOffTheScreenOrWithoutArea) {
  UiDrawList list;
  list.Clear(glm::mat4(1.0f));  // the view volume is the unit cube
  Quad(list, nullptr, -0.5f, -0.5f, 0.5f, 0.5f);  // on screen
  Quad(list, nullptr, 1.5f, -0.5f, 2.5f, 0.5f);   // parked to the right
  Quad(list, nullptr, -0.5f, 1.2f, 0.5f, 2.0f);   // above the top
  Quad(list, nullptr, 0.2f, 0.2f, 0.2f, 0.2f);    // scaled to nothing
  Quad(list, nullptr, 0.8f, -0.5f, 1.5f, 0.5f);   // half in: kept whole
  EXPECT_EQ(list.vertexCount(), 12u);

  list.Clear();  // without a view everything is kept
  Quad(list, nullptr, 1.5f, -0.5f, 2.5f, 0.5f);
  EXPECT_EQ(list.vertexCount(), 6u);

  // One widget of two quads across the right side: only its quad on the screen is kept.
  list.Clear(glm::mat4(1.0f));
  std::vector<ColorVertex> widget;
  for (float x0 : {0.2f, 1.5f}) {
    const float x1 = x0 + 0.6f;
    const ColorVertex a{{x0, -0.5f, 0}, {0, 0}, glm::vec4(1)}, b{{x1, -0.5f, 0}, {0, 0}, glm::vec4(1)};
    const ColorVertex c{{x1, 0.5f, 0}, {0, 0}, glm::vec4(1)}, d{{x0, 0.5f, 0}, {0, 0}, glm::vec4(1)};
    widget.insert(widget.end(), {a, b, c, a, c, d});
  }
  list.Add(nullptr, 0, widget.data(), widget.size());
  ASSERT_EQ(list.vertexCount(), 6u);
  EXPECT_FLOAT_EQ(list.batches()[0].vertices[0].position.x, 0.2f);
}

TEST(UiDrawList, LeavesOutTrianglesClearAtAllThreeCorners) {
  struct Case {
    const char* what;
    float alpha[3];
    bool kept;
  };
  const Case cases[] = {
      {"opaque", {1.0f, 1.0f, 1.0f}, true},
      {"faded out", {0.0f, 0.0f, 0.0f}, false},
      {"a rim fading to clear", {0.0f, 0.0f, 0.6f}, true},
      {"barely there", {0.0f, 0.004f, 0.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColorVertex t[3] = {{{-0.5f, -0.5f, 0}, {0, 0}, glm::vec4(1)},
                        {{0.5f, -0.5f, 0}, {0, 0}, glm::vec4(1)},
                        {{0.0f, 0.5f, 0}, {0, 0}, glm::vec4(1)}};
    for (int i = 0; i < 3; ++i) t[i].color.w = c.alpha[i];
    UiDrawList list;
    list.Clear(glm::mat4(1.0f));
    list.Add(nullptr, 0, t, 3);
    EXPECT_EQ(list.vertexCount(), c.kept ? 3u : 0u);
    list.Clear();  // without a view everything is kept
    list.Add(nullptr, 0, t, 3);
    EXPECT_EQ(list.vertexCount(), 3u);
  }
}

TEST(UiDrawList, PlainColourJoinsAnImageWithAWhiteBlockAndTakesItsUv) {
  auto atlas = std::make_shared<Image>(64, 32);
  atlas->solidX = 0;
  atlas->solidY = 0;
  atlas->solidSize = 4;
  auto other = std::make_shared<Image>(8, 8);  // no white block
  UiDrawList list;
  list.Clear(glm::mat4(1.0f));
  Quad(list, nullptr, -0.5f, -0.5f, 0.0f, 0.0f);  // plain, then text, plain, text: one batch
  Quad(list, atlas, 0.0f, 0.0f, 0.5f, 0.5f);
  Quad(list, nullptr, -0.5f, 0.0f, 0.0f, 0.5f);
  Quad(list, atlas, 0.0f, -0.5f, 0.5f, 0.0f);
  Quad(list, other, -0.1f, -0.1f, 0.1f, 0.1f);  // an image without one breaks the batch
  Quad(list, nullptr, -0.2f, -0.2f, 0.2f, 0.2f);
  ASSERT_EQ(list.batches().size(), 3u);
  EXPECT_EQ(list.batches()[0].texture, atlas);
  EXPECT_EQ(list.batches()[0].vertices.size(), 24u);
  const glm::vec2 white(2.0f / 64.0f, 2.0f / 32.0f);
  for (int i : {0, 5, 12, 17}) {  // the two plain quads now sample the white block's middle
    EXPECT_FLOAT_EQ(list.batches()[0].vertices[i].uv.x, white.x) << i;
    EXPECT_FLOAT_EQ(list.batches()[0].vertices[i].uv.y, white.y) << i;
  }
  EXPECT_EQ(list.batches()[1].texture, other);
  EXPECT_EQ(list.batches()[2].texture, nullptr);

  // Many plain triangles in one call, some left out, still all take the white block's uv.
  UiDrawList many;
  many.Clear(glm::mat4(1.0f));
  Quad(many, atlas, 0.0f, 0.0f, 0.5f, 0.5f);
  std::vector<ColorVertex> plain;
  for (float x : {-0.9f, 3.0f, -0.5f, 0.1f}) {  // the second is off the screen
    ColorVertex a{{x, 0, 0}, {0.7f, 0.7f}, glm::vec4(1)}, b{{x + 0.3f, 0, 0}, {0.7f, 0.7f}, glm::vec4(1)};
    ColorVertex c{{x, 0.3f, 0}, {0.7f, 0.7f}, glm::vec4(1)};
    plain.insert(plain.end(), {a, b, c});
  }
  many.Add(nullptr, 0, plain.data(), plain.size());
  ASSERT_EQ(many.batches().size(), 1u);
  ASSERT_EQ(many.batches()[0].vertices.size(), 6u + 9u);
  for (size_t i = 6; i < 15; ++i) {
    EXPECT_FLOAT_EQ(many.batches()[0].vertices[i].uv.x, white.x) << i;
    EXPECT_FLOAT_EQ(many.batches()[0].vertices[i].uv.y, white.y) << i;
  }
  EXPECT_FLOAT_EQ(many.batches()[0].vertices[12].position.x, 0.1f) << "the kept triangles keep their order";
}

}  // namespace
