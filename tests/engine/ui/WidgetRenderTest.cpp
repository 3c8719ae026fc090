// Widgets in real frames on SDL's offscreen driver: a 256 x 256 picture (0.2 screen pixels per
// virtual pixel) over a dark world camera.

#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Image;
using engine::Label;
using engine::Sprite;

class WidgetRender : public ui_test::UiFixture {
 protected:
  WidgetRender() : UiFixture(engine::Video::Offscreen, 256, 256) {
    auto* cam = engine().CreateObject("World")->AddComponent<engine::Camera>();
    cam->clearFlags = "color";
    cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  void SetUp() override {
    if (!engine().videoError().empty()) GTEST_SKIP() << engine().videoError();
  }
  Image Frame() {
    game.RunFrames(2);
    Image img;
    auto err = engine().renderer().ReadPixels(img);
    EXPECT_FALSE(err) << *err;
    return img;
  }
  // The pixel at screen (x, y), y up.
  static const uint8_t* At(const Image& img, int x, int y) { return img.at(x, img.height - 1 - y); }
  static int Brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3; }
};

TEST_F(WidgetRender, ARoundedSpriteWithABorderFillsItsShapeAndLeavesItsCornersClear) {
  Sprite* s = Make<Sprite>("Panel", 0, 0, 400, 400);  // 80 x 80 screen px, centred
  s->color = {1.0f, 0.0f, 0.0f, 1.0f};
  s->cornerRadius = 100;  // 20 px
  s->borderWidth = 20;    // 4 px
  s->borderColor = {0.0f, 0.0f, 1.0f, 1.0f};
  Image img = Frame();
  ASSERT_EQ(img.width, 256);
  const uint8_t* centre = At(img, 128, 128);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[2], 60);
  const uint8_t* border = At(img, 166, 128);
  EXPECT_GT(border[2], 200) << "no border at the edge";
  EXPECT_LT(border[0], 60);
  const uint8_t* inside = At(img, 158, 128);
  EXPECT_GT(inside[0], 200);
  EXPECT_LT(Brightness(At(img, 166, 166)), 20) << "the corner is not rounded";
  EXPECT_LT(Brightness(At(img, 20, 20)), 20);
  // Half way round the corner the border is there again.
  EXPECT_GT(At(img, 128 + 32, 128 + 32)[2], 120);
}

TEST_F(WidgetRender, AnIconShowsItsShapeInTheSpritesColour) {
  Sprite* s = Make<Sprite>("Star", 0, 0, 400, 400);
  s->icon = "test_star";
  s->color = {1.0f, 1.0f, 0.0f, 1.0f};
  Image img = Frame();
  const uint8_t* centre = At(img, 128, 128);
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 200);
  EXPECT_LT(centre[2], 60);
  EXPECT_LT(Brightness(At(img, 128 + 36, 128 + 36)), 20) << "the icon fills its square's corner";
}

TEST_F(WidgetRender, AClippingViewHidesItsContentOutsideItsRectangle) {
  auto* view = Make<engine::ScrollView>("View", 0, 0, 400, 200);  // 80 x 40 px
  engine::GameObject* content = Object("Content", 0, 0, &view->gameObject());
  Make<Sprite>("Tall", 0, 0, 400, 600, content);  // 80 x 120 px, white
  Image img = Frame();
  EXPECT_GT(Brightness(At(img, 128, 128 + 15)), 200);
  EXPECT_LT(Brightness(At(img, 128, 128 + 30)), 20) << "content drawn outside the view";
  view->clipping = false;
  img = Frame();
  EXPECT_GT(Brightness(At(img, 128, 128 + 30)), 200);
}

TEST_F(WidgetRender, AWhiteLabelShowsTextPixelsWhereItIsAndNowhereElse) {
  if (engine().fonts().Layout("A", 40.0f).quads.empty()) GTEST_SKIP() << "no fonts to lay out with";
  Label* l = Make<Label>("Title", 0, 200);  // 40 px above the centre
  l->SetText("STRIKE");
  l->fontSize = 120;  // 24 screen px
  l->bold = true;
  game.RunFrames(1);
  const glm::vec2 size = l->ContentSize() * 0.2f;  // screen px
  ASSERT_GT(size.x, 40.0f);

  auto path = game.data().path() / "label.png";
  game.RunFrames(1);
  ASSERT_FALSE(engine().SaveScreenshot(path.string()));
  Image img;
  ASSERT_FALSE(engine::ReadPng(path.string(), img));
  ASSERT_EQ(img.width, 256);
  int inside = 0, outside = 0;
  const float cx = 128, cy = 168;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      bool bright = Brightness(At(img, x, y)) > 128;
      bool in = std::abs(static_cast<float>(x) - cx) <= size.x / 2 + 2 && std::abs(static_cast<float>(y) - cy) <= size.y / 2 + 2;
      (in ? inside : outside) += bright ? 1 : 0;
    }
  EXPECT_GT(inside, 100) << "hardly any text pixels";
  EXPECT_EQ(outside, 0) << "bright pixels away from the label";

  // An outline puts dark pixels round the glyphs over a light panel.
  Sprite* panel = Make<Sprite>("Panel", 0, 200, 800, 200);
  panel->sortingOrder = -1;
  panel->color = {0.6f, 0.6f, 0.6f, 1.0f};
  l->outline = true;
  l->outlineWidth = 10;
  img = Frame();
  int dark = 0;
  for (int y = static_cast<int>(cy - size.y / 2); y <= static_cast<int>(cy + size.y / 2); ++y)
    for (int x = static_cast<int>(cx - size.x / 2); x <= static_cast<int>(cx + size.x / 2); ++x)
      dark += Brightness(At(img, x, y)) < 40 ? 1 : 0;
  EXPECT_GT(dark, 50) << "no outline";
}

}  // namespace
