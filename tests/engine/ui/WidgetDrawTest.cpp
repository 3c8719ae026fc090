// What widgets hand the renderer, read headless from their draw lists: sprite geometry, icons,
// clipping, and labels that lay out only when something changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "IconChecks.h"
#include "UiFixtures.h"
#include "engine/core/Log.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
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
  s->texture = "Checker";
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
  engine::IconLibrary icons;
  ui_test::RegisterTestIcons(icons);
  engine::Image img = icons.Draw(GetParam());
  icon_checks::ExpectWhiteSoftShape(img);
}

INSTANTIATE_TEST_SUITE_P(Ui, IconShape, ::testing::Values("check", "test_star", "test_ring"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Icons, ALibraryKnowsTheEnginesOwnAndWhatWasRegisteredIntoIt) {
  engine::IconLibrary mine, other;
  EXPECT_EQ(mine.Names(), std::vector<std::string>{"check"});
  ui_test::RegisterTestIcons(mine);
  EXPECT_EQ(mine.Names(), (std::vector<std::string>{"check", "test_star", "test_ring"}));
  EXPECT_TRUE(mine.Knows("test_ring"));
  EXPECT_FALSE(other.Knows("test_ring")) << "icons are per library, not shared";
  EXPECT_TRUE(other.Draw("test_ring").empty());

  // Only a polygon icon hands out its outline; its image is drawn from that outline.
  std::vector<glm::vec2> outline;
  glm::vec2 centre(1.0f);
  EXPECT_FALSE(mine.Polygon("test_ring", outline, centre));
  ASSERT_TRUE(mine.Polygon("test_star", outline, centre));
  EXPECT_EQ(outline, ui_test::TestStarOutline());
  EXPECT_EQ(centre, glm::vec2(0.0f));
  const engine::Image star = mine.Draw("test_star", 64);
  EXPECT_EQ(star.at(32, 32)[3], 255) << "the middle is inside";
  EXPECT_EQ(star.at(48, 16)[3], 0) << "between two points is clear";

  // A name registered again takes the new shape; an outline of fewer than three points is refused.
  mine.Register("test_ring", [](glm::vec2) { return -1.0f; });
  EXPECT_EQ(mine.Draw("test_ring", 8).at(0, 0)[3], 255);
  EXPECT_EQ(mine.Names().size(), 3u);
  mine.RegisterPolygon("line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, glm::vec2(0.0f));
  EXPECT_FALSE(mine.Knows("line"));
}

TEST(Icons, BadRequestsGiveEmptyImages) {
  engine::IconLibrary icons;
  EXPECT_TRUE(icons.Draw("no such icon").empty());
  EXPECT_TRUE(icons.Draw("check", 0).empty());
  EXPECT_TRUE(icons.Draw("check", 5000).empty());
  EXPECT_EQ(icons.Draw("check", 1024).width, 1024);
}

TEST_F(SpriteDraw, AnIconSpriteIsOneTintedQuadOfTheRootsSharedImage) {
  Sprite* a = Make<Sprite>("A", 0, 0);
  Sprite* b = Make<Sprite>("B", 200, 0);
  a->icon = b->icon = "check";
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

// A sprite keeps its triangles between frames: whatever changes, it must draw what a sprite made
// with the new settings draws.
TEST_F(SpriteDraw, KeptTrianglesFollowEveryChangeOfPlaceSizeAndLook) {
  struct Case {
    const char* what;
    void (*change)(Sprite&);
  };
  const Case cases[] = {
      {"nothing", [](Sprite&) {}},
      {"moved", [](Sprite& s) { s.transform().SetLocalPosition({0.1f, -0.05f, 0.0f}); }},
      {"turned", [](Sprite& s) { s.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f}); }},
      {"scaled", [](Sprite& s) { s.transform().SetLocalScale({0.5f, 0.5f, 1.0f}); }},
      {"resized", [](Sprite& s) { s.size = {180.0f, 60.0f}; }},
      {"recoloured", [](Sprite& s) { s.color = {0.2f, 0.4f, 0.9f, 0.5f}; }},
      {"new border colour", [](Sprite& s) { s.borderColor = {1.0f, 1.0f, 0.0f, 1.0f}; }},
      {"rounder", [](Sprite& s) { s.cornerRadius = 40.0f; }},
      {"no border", [](Sprite& s) { s.borderWidth = 0.0f; }},
      {"textured", [](Sprite& s) { s.texture = "Checker"; }},
      {"an icon", [](Sprite& s) { s.icon = "test_star"; }},
  };
  auto setUp = [](Sprite& s) {
    s.cornerRadius = 12.0f;
    s.borderWidth = 4.0f;
    s.color = {0.9f, 0.1f, 0.1f, 1.0f};
  };
  auto drawn = [](Sprite& s) {
    UiDrawList list;
    s.AppendUi(list);
    return list;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite* kept = Make<Sprite>("Kept", 0, 0, 300, 120);
    setUp(*kept);
    drawn(*kept);
    game.RunFrames(1);
    c.change(*kept);
    UiDrawList again = drawn(*kept);

    Sprite* fresh = Make<Sprite>("Fresh", 0, 0, 300, 120);
    setUp(*fresh);
    c.change(*fresh);
    UiDrawList want = drawn(*fresh);

    ASSERT_EQ(again.batches().size(), want.batches().size());
    for (size_t b = 0; b < want.batches().size(); ++b) {
      EXPECT_EQ(again.batches()[b].texture, want.batches()[b].texture);
      const auto& got = again.batches()[b].vertices;
      const auto& exp = want.batches()[b].vertices;
      ASSERT_EQ(got.size(), exp.size());
      for (size_t i = 0; i < exp.size(); ++i) {
        ASSERT_EQ(got[i].position, exp[i].position) << i;
        ASSERT_EQ(got[i].uv, exp[i].uv) << i;
        ASSERT_EQ(got[i].color, exp[i].color) << i;
      }
    }
    EXPECT_EQ(kept->lastTriangleCount(), fresh->lastTriangleCount());
    engine().Destroy(&kept->gameObject());
    engine().Destroy(&fresh->gameObject());
    game.RunFrames(1);
  }
}

// The image's alpha as linear filtering reads it at uv (0, 0 top left), clamped at the edges.
float FilteredAlpha(const engine::Image& img, glm::vec2 uv) {
  const float sx = uv.x * static_cast<float>(img.width) - 0.5f, sy = uv.y * static_cast<float>(img.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
  const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
  auto a = [&](int x, int y) {
    return static_cast<float>(img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1))[3]);
  };
  return (a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx) * (1 - fy) + (a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx) * fy;
}

// A polygon icon is drawn as its own polygon, not as an image: plain triangles within the rectangle,
// the fill colour inside and a rim fading to clear, and no texel of the star's clear parts.
TEST_F(SpriteDraw, APolygonIconIsDrawnAsPlainTriangles) {
  Sprite* star = Make<Sprite>("Star", 0, 0, 600, 600);
  star->icon = "test_star";
  star->color = {1.0f, 0.8f, 0.2f, 1.0f};
  UiDrawList list;
  star->AppendUi(list);
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].texture, nullptr);
  const auto& v = list.batches()[0].vertices;
  EXPECT_EQ(v.size(), 3u * (8u + 16u));  // a fan of eight, a rim of sixteen
  int clear = 0;
  for (const engine::ColorVertex& p : v) {
    EXPECT_LE(std::fabs(p.position.x), 0.9375f * 0.5f) << "a star point outside its rectangle";
    EXPECT_LE(std::fabs(p.position.y), 0.9375f * 0.5f);
    EXPECT_EQ(glm::vec3(p.color), glm::vec3(star->color));
    clear += p.color.w == 0.0f;
  }
  EXPECT_EQ(clear, 24) << "the rim does not fade out at its outer edge";  // three outer corners a piece
  // Its area is the star's, 4 * 0.9 * 0.4 * sin 45 degrees of the icon's 2 x 2 square, not the
  // whole square of an image.
  double area = 0.0;
  for (size_t i = 0; i < 24; i += 3) {
    glm::vec3 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
    area += 0.5 * std::fabs(e1.x * e2.y - e1.y * e2.x);
  }
  EXPECT_NEAR(area / (0.9375 * 0.9375), 4.0 * 0.9 * 0.4 * 0.70710678 / 4.0, 0.01);
}

TEST_F(SpriteDraw, ALargeIconCoversEveryPartOfItsImageThatShowsAndLeavesClearCellsOut) {
  Sprite* big = Make<Sprite>("Big", 0, 0, 600, 600);  // 450 screen pixels: drawn in cells
  big->icon = "test_ring";
  UiDrawList list;
  big->AppendUi(list);
  ASSERT_EQ(list.batches().size(), 1u);
  const engine::Image& img = *list.batches()[0].texture;
  const auto& v = list.batches()[0].vertices;
  ASSERT_EQ(v.size() % 6, 0u);
  EXPECT_GT(v.size(), 6u);
  EXPECT_LT(v.size(), 6u * 64u) << "no cell of the ring's clear parts was left out";
  // Quads in uv; every point where filtering shows some of the star lies in one of them.
  std::vector<glm::vec4> quads;
  for (size_t i = 0; i < v.size(); i += 6) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t k = i; k < i + 6; ++k) lo = glm::min(lo, v[k].uv), hi = glm::max(hi, v[k].uv);
    quads.push_back({lo, hi});
    // Positions follow uv across the sprite: 600 px is 0.9375 units, centred, v down.
    EXPECT_NEAR(v[i].position.x, (v[i].uv.x - 0.5f) * 0.9375f, 1e-5f);
    EXPECT_NEAR(v[i].position.y, (0.5f - v[i].uv.y) * 0.9375f, 1e-5f);
  }
  int shown = 0, missed = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      glm::vec2 uv((static_cast<float>(x) + 0.5f) / 512.0f, (static_cast<float>(y) + 0.5f) / 512.0f);
      if (FilteredAlpha(img, uv) <= 0.0f) continue;
      ++shown;
      bool in = std::any_of(quads.begin(), quads.end(),
                            [&](const glm::vec4& q) { return uv.x >= q.x && uv.x <= q.z && uv.y >= q.y && uv.y <= q.w; });
      missed += !in;
    }
  EXPECT_GT(shown, 10000);
  EXPECT_EQ(missed, 0) << "parts of the ring would go missing";
}

TEST(Icons, CoveredCellsAreThoseFilteringCanShowSomethingIn) {
  struct Case {
    const char* what;
    std::vector<glm::ivec2> texels;  // opaque texels of a 128 x 128 image
    std::vector<glm::ivec2> cells;   // of 8 x 8, row by row
  };
  const Case cases[] = {
      {"clear", {}, {}},
      {"inside a cell", {{40, 40}}, {{2, 2}}},
      {"on a cell's first texel: the cells before see it too", {{16, 16}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"on a cell's last texel: so does the next", {{47, 40}}, {{2, 2}, {3, 2}}},
      {"in the corner", {{127, 0}}, {{7, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Image img(128, 128);
    for (glm::ivec2 t : c.texels) img.at(t.x, t.y)[3] = 255;
    EXPECT_EQ(engine::CoveredCells(img, 8), c.cells);
  }
  engine::Image full(128, 128);
  for (size_t i = 3; i < full.rgba.size(); i += 4) full.rgba[i] = 1;
  EXPECT_EQ(engine::CoveredCells(full, 8).size(), 64u);
  EXPECT_TRUE(engine::CoveredCells(engine::Image{}, 8).empty());
  EXPECT_TRUE(engine::CoveredCells(full, 0).empty());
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

TEST_F(LabelDraw, OutlineAndShadowDrawUnderTheGlyphs) {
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
  EXPECT_EQ(dressed.vertexCount(), 3 * one);  // the shadow, the outline, the glyphs: one pass each
  const auto& v = dressed.batches().front().vertices;
  EXPECT_EQ(v.front().color, glm::vec4(0, 0, 0, 0.5f)) << "the shadow is not drawn first";
  EXPECT_EQ(v[one].color, l->outlineColor) << "the outline is not drawn second";
  EXPECT_EQ(v.back().color, l->color) << "the glyphs are not drawn last";
  // The outline's quad is the glyph's, grown.
  auto width = [&](size_t first) {
    float lo = v[first].position.x, hi = lo;
    for (size_t i = first; i < first + one; ++i) {
      lo = std::min(lo, v[i].position.x);
      hi = std::max(hi, v[i].position.x);
    }
    return hi - lo;
  };
  EXPECT_GT(width(one), width(2 * one) * 1.1f) << "the outline is no wider than the glyph";
}

// The outline is the glyph's coverage grown in the atlas: every pixel the glyph covers, the outline
// covers fully, and it reaches beyond the glyph by about the ring's width and no further.
TEST(FontOutline, TheRingCoversTheGlyphAndReachesItsWidthBeyond) {
  engine::FontLibrary fonts;
  if (fonts.fontFiles().empty()) GTEST_SKIP() << "no fonts installed";
  const float ring = 3.0f;
  engine::TextLayout l = fonts.Layout("O", 48.0f, engine::TextAlign::Left, 0.0f, true, ring);
  ASSERT_EQ(l.quads.size(), 1u);
  ASSERT_EQ(l.outlineQuads.size(), 1u);
  const engine::GlyphQuad& g = l.quads[0];
  const engine::GlyphQuad& o = l.outlineQuads[0];
  EXPECT_NEAR(g.min.x - o.min.x, ring + 1.0f, 1.01f);
  EXPECT_NEAR(o.max.y - g.max.y, ring + 1.0f, 1.01f);
  const engine::Image& atlas = *fonts.atlas();
  auto alpha = [&](const engine::GlyphQuad& q, glm::vec2 p) {  // p in the quad's pixels
    const glm::vec2 f = (p - q.min) / (q.max - q.min);
    const glm::vec2 uv = glm::mix(q.uvMin, q.uvMax, f);
    return atlas.at(std::min(static_cast<int>(uv.x * atlas.width), atlas.width - 1),
                    std::min(static_cast<int>(uv.y * atlas.height), atlas.height - 1))[3];
  };
  int covered = 0, beyond = 0;
  for (float y = o.min.y + 0.5f; y < o.max.y; y += 1.0f)
    for (float x = o.min.x + 0.5f; x < o.max.x; x += 1.0f) {
      const glm::vec2 p(x, y);
      const bool inGlyph = p.x > g.min.x && p.x < g.max.x && p.y > g.min.y && p.y < g.max.y;
      if (inGlyph && alpha(g, p) == 255) {
        ++covered;
        EXPECT_EQ(alpha(o, p), 255) << "the outline leaves a hole under the glyph at " << x << ", " << y;
      }
      if (!inGlyph && alpha(o, p) > 0) ++beyond;
    }
  EXPECT_GT(covered, 50);
  EXPECT_GT(beyond, 0) << "the outline does not reach beyond the glyph's cell";
}

}  // namespace
