// What widgets hand the renderer, read headless from their draw lists: sprite geometry, icons,
// clipping, and labels that lay out only when something changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixtures.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Label;
using engine::Sprite;
using engine::UiDrawList;
using ui_test::UiFixture;

std::vector<engine::ColorVertex> AllVertices(const UiDrawList& list) {
  std::vector<engine::ColorVertex> out;
  for (const auto& b : list.batches()) out.insert(out.end(), b.vertices.begin(), b.vertices.end());
  return out;
}

bool FontsDraw(engine::Engine& e) { return !e.fonts().Layout("A", 40.0f).quads.empty(); }

using SpriteDraw = UiFixture;

TEST_F(SpriteDraw, CornersAndBordersCostAFewDozenTriangles) {
  struct Case {
    float radius, border;
    size_t most;
  };
  for (Case c : {Case{0, 0, 10}, Case{30, 0, 96}, Case{30, 6, 210}, Case{500, 0, 96}}) {
    SCOPED_TRACE("radius " + std::to_string(c.radius) + " border " + std::to_string(c.border));
    Sprite* s = Make<Sprite>("S", 0, 0, 300, 120);
    s->cornerRadius = c.radius;
    s->borderWidth = c.border;
    UiDrawList list;
    s->AppendUi(list);
    EXPECT_GT(s->lastTriangleCount(), 0u);
    EXPECT_LE(s->lastTriangleCount(), c.most);
    EXPECT_EQ(list.vertexCount(), 3 * s->lastTriangleCount());
    // Everything stays within the sprite's rectangle and its one-pixel rim: 300 x 120 px is
    // 0.469 x 0.1875 units, and a screen pixel here is 1/480 unit.
    for (const auto& v : AllVertices(list)) {
      EXPECT_LE(std::fabs(v.position.x), 150.0f / 640.0f + 1.0f / 480.0f + 1e-5f);
      EXPECT_LE(std::fabs(v.position.y), 60.0f / 640.0f + 1.0f / 480.0f + 1e-5f);
    }
    engine().Destroy(&s->gameObject());
    game.RunFrames(1);
  }
}

TEST_F(SpriteDraw, ATexturedSpriteMapsTheImagesTopLeftToItsTopLeftCorner) {
  Sprite* s = Make<Sprite>("S", 0, 0, 200, 100);
  s->texture = engine::TextureLibrary::Names().front();
  UiDrawList list;
  s->AppendUi(list);
  ASSERT_FALSE(list.batches().empty());
  ASSERT_NE(list.batches().front().texture, nullptr);
  EXPECT_EQ(list.batches().front().texture->width, 256);
  auto nearest = [&](glm::vec2 p) {
    engine::ColorVertex best;
    float d = 1e9f;
    for (const auto& v : list.batches().front().vertices)
      if (float e = glm::length(glm::vec2(v.position) - p); e < d) d = e, best = v;
    return best;
  };
  engine::ColorVertex topLeft = nearest({-100.0f / 640.0f, 50.0f / 640.0f});
  engine::ColorVertex bottomRight = nearest({100.0f / 640.0f, -50.0f / 640.0f});
  EXPECT_NEAR(topLeft.uv.x, 0.0f, 0.02f);
  EXPECT_NEAR(topLeft.uv.y, 0.0f, 0.02f);
  EXPECT_NEAR(bottomRight.uv.x, 1.0f, 0.02f);
  EXPECT_NEAR(bottomRight.uv.y, 1.0f, 0.02f);

  engine::LogCapture log;
  s->texture = "No Such Texture";
  UiDrawList plain;
  s->AppendUi(plain);
  EXPECT_TRUE(log.Contains("no texture called 'No Such Texture'"));
  ASSERT_FALSE(plain.batches().empty());
  EXPECT_EQ(plain.batches().front().texture, nullptr) << "an unknown texture should draw the plain colour";
}

TEST_F(SpriteDraw, ASpriteUnderAClippingViewIsCutToTheView) {
  auto* view = Make<engine::ScrollView>("View", 0, 0, 200, 200);
  engine::GameObject* content = Object("Content", 0, 0, &view->gameObject());
  Sprite* tall = Make<Sprite>("Tall", 0, 0, 100, 600, content);
  tall->cornerRadius = 20;
  Sprite* away = Make<Sprite>("Away", 0, 500, 100, 100, content);
  UiDrawList list;
  tall->AppendUi(list);
  ASSERT_GT(list.vertexCount(), 0u);
  float top = -1;
  for (const auto& v : AllVertices(list)) {
    EXPECT_LE(std::fabs(v.position.y), 100.0f / 640.0f + 1e-5f);
    top = std::max(top, v.position.y);
  }
  EXPECT_NEAR(top, 100.0f / 640.0f, 1e-4f) << "the cut part does not reach the view's edge";
  UiDrawList none;
  away->AppendUi(none);
  EXPECT_EQ(none.vertexCount(), 0u);
  view->clipping = false;
  away->AppendUi(none);
  EXPECT_GT(none.vertexCount(), 0u);
}

class IconShape : public ::testing::TestWithParam<std::string> {};

TEST_P(IconShape, IsAWhiteShapeWithSoftEdgesThatLeavesMostOfTheCornersClear) {
  engine::Image img = engine::DrawIcon(GetParam());
  ASSERT_EQ(img.width, engine::kIconSize);
  ASSERT_EQ(img.height, engine::kIconSize);
  size_t covered = 0, soft = 0;
  bool white = true;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    white = white && img.rgba[i] == 255 && img.rgba[i + 1] == 255 && img.rgba[i + 2] == 255;
    covered += img.rgba[i + 3] > 127;
    soft += img.rgba[i + 3] > 0 && img.rgba[i + 3] < 255;
  }
  const double share = static_cast<double>(covered) / (128.0 * 128.0);
  EXPECT_TRUE(white);
  EXPECT_GT(share, 0.05) << "next to nothing drawn";
  EXPECT_LT(share, 0.75) << "nearly a filled square";
  EXPECT_GT(soft, 40u) << "hard edges";
  EXPECT_EQ(img.at(0, 0)[3], 0);
  EXPECT_EQ(img.at(127, 127)[3], 0);
}

INSTANTIATE_TEST_SUITE_P(Ui, IconShape, ::testing::ValuesIn(engine::IconNames()),
                         [](const auto& info) { return info.param; });

TEST(Icons, TheListedOnesAreThereAndBadRequestsGiveEmptyImages) {
  for (const char* name : {"pause", "play", "check", "star", "arrow_left", "arrow_right", "close", "gear", "sun",
                           "moon", "pin", "ball", "music", "sound", "share", "trophy"})
    EXPECT_TRUE(engine::IsIcon(name)) << name;
  EXPECT_TRUE(engine::DrawIcon("no such icon").empty());
  EXPECT_TRUE(engine::DrawIcon("star", 0).empty());
  EXPECT_TRUE(engine::DrawIcon("star", 5000).empty());
  engine::Image left = engine::DrawIcon("arrow_left", 32), right = engine::DrawIcon("arrow_right", 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(left.at(x, y)[3], right.at(31 - x, y)[3]) << "not mirror images";
}

TEST_F(SpriteDraw, AnIconSpriteIsOneTintedQuadOfTheRootsSharedImage) {
  Sprite* a = Make<Sprite>("A", 0, 0);
  Sprite* b = Make<Sprite>("B", 200, 0);
  a->icon = b->icon = "trophy";
  a->color = {1.0f, 0.8f, 0.1f, 1.0f};
  UiDrawList list;
  a->AppendUi(list);
  b->AppendUi(list);
  EXPECT_EQ(list.batches().size(), 1u) << "two sprites of one icon should share its image";
  EXPECT_EQ(list.vertexCount(), 12u);
  EXPECT_EQ(list.batches().front().vertices.front().color, a->color);

  engine::LogCapture log;
  a->icon = "no such icon";
  UiDrawList none;
  a->AppendUi(none);
  EXPECT_EQ(none.vertexCount(), 0u);
  EXPECT_TRUE(log.Contains("no icon called 'no such icon'"));
}

using LabelDraw = UiFixture;

TEST_F(LabelDraw, LaysOutOnlyWhenItsTextOrOptionsChange) {
  Label* l = Make<Label>("Score", 0, 0);
  l->SetText("120");
  UiDrawList list;
  l->AppendUi(list);
  const int first = l->layoutCount();
  for (int i = 0; i < 5; ++i) {
    list.Clear();
    game.RunFrames(1);
    l->AppendUi(list);
  }
  EXPECT_EQ(l->layoutCount(), first) << "an unchanged label was laid out again";
  l->SetText("120");
  l->AppendUi(list);
  EXPECT_EQ(l->layoutCount(), first);
  l->SetText("121");
  l->AppendUi(list);
  EXPECT_EQ(l->layoutCount(), first + 1);
  l->fontSize = 60;
  l->AppendUi(list);
  EXPECT_EQ(l->layoutCount(), first + 2);
  // Moving it is no reason to lay out again.
  l->transform().SetLocalPosition({0.3f, 0.2f, 0.0f});
  l->AppendUi(list);
  EXPECT_EQ(l->layoutCount(), first + 2);
}

TEST_F(LabelDraw, AKeyShowsItsTextInTheCurrentLanguageAndFollowsLanguageChanges) {
  auto file = game.data().Write("texts.json", R"({"PLAY": {"English": "Play", "German": "Spielen"}})");
  ASSERT_FALSE(engine().localization().Load(file.string()));
  engine().localization().SetLanguage("English");
  Label* l = Make<Label>("Title", 0, 0);
  l->key = "PLAY";
  EXPECT_EQ(l->text(), "Play");
  engine().localization().SetLanguage("German");
  EXPECT_EQ(l->text(), "Spielen");
  l->key = "NOT THERE";
  EXPECT_EQ(l->text(), "NOT THERE");
  l->key = "PLAY";
  l->SetText("Go");
  EXPECT_EQ(l->text(), "Go") << "code-set text should replace the key";
  EXPECT_TRUE(l->key.empty());
}

TEST_F(LabelDraw, SitsOnItsPositionPerAlignmentAndWrapsWithinMaxWidth) {
  if (!FontsDraw(engine())) GTEST_SKIP() << "no fonts to lay out with";
  Label* l = Make<Label>("L", 0, 0);
  l->SetText("Strike");
  struct Case {
    const char* alignment;
    float left, right;  // of the rectangle, as a share of its width
  };
  for (Case c : {Case{"left", 0.0f, 1.0f}, Case{"center", -0.5f, 0.5f}, Case{"right", -1.0f, 0.0f}}) {
    SCOPED_TRACE(c.alignment);
    l->alignment = c.alignment;
    glm::vec4 r = l->LocalRect();
    float w = r.z - r.x;
    ASSERT_GT(w, 0.0f);
    EXPECT_NEAR(r.x, c.left * w, 1e-5f);
    EXPECT_NEAR(r.z, c.right * w, 1e-5f);
    EXPECT_NEAR(r.y + r.w, 0.0f, 1e-5f) << "not centred vertically";
  }
  // 40 px text is 40 virtual px high; in 1280 virtual px the screen is that many times taller.
  EXPECT_NEAR(l->ContentSize().y, 40.0f, 1.0f);
  l->SetText("Strike spare gutter split");
  l->maxWidth = 150;
  EXPECT_GE(l->layout().lines, 2);
  EXPECT_LE(l->ContentSize().x, 150.0f + 1.0f);
}

TEST_F(LabelDraw, OutlineAndShadowDrawCopiesUnderTheGlyphs) {
  if (!FontsDraw(engine())) GTEST_SKIP() << "no fonts to lay out with";
  Label* l = Make<Label>("L", 0, 0);
  l->SetText("7");
  UiDrawList plain;
  l->AppendUi(plain);
  const size_t one = plain.vertexCount();
  ASSERT_GT(one, 0u);
  EXPECT_EQ(plain.batches().front().texture, engine().fonts().atlas());
  l->outline = true;
  l->shadow = true;
  UiDrawList dressed;
  l->AppendUi(dressed);
  EXPECT_EQ(dressed.vertexCount(), 10 * one);  // shadow, 8 outline copies, the glyphs
  const auto& v = dressed.batches().front().vertices;
  EXPECT_EQ(v.front().color, glm::vec4(0, 0, 0, 0.5f)) << "the shadow is not drawn first";
  EXPECT_EQ(v.back().color, l->color) << "the glyphs are not drawn last";
}

}  // namespace
