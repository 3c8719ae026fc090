// Text layout on the system fonts: a quad per visible letter on a shared baseline, lines a line
// height apart, wrapping inside the width without losing letters, alignment, kerning; every quad
// points at drawn coverage in the atlas, also after the atlas fills up and starts over; characters
// no font has, and bytes that are not UTF-8, come out as replacements; absurd sizes give nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace font_test {
namespace {

using engine::FontLibrary;
using engine::GlyphQuad;
using engine::Image;
using engine::TextAlign;
using engine::TextLayout;

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// True when the quad's part of the atlas has some coverage: it shows a glyph, not empty space.
bool ShowsCoverage(const Image& atlas, const GlyphQuad& q) {
  if (!(q.uvMin.y >= q.uvMax.y) || !(q.uvMin.x <= q.uvMax.x)) return false;
  int x0 = std::clamp(static_cast<int>(std::floor(q.uvMin.x * atlas.width)), 0, atlas.width - 1);
  int x1 = std::clamp(static_cast<int>(std::ceil(q.uvMax.x * atlas.width)), x0 + 1, atlas.width);
  int y0 = std::clamp(static_cast<int>(std::floor(q.uvMax.y * atlas.height)), 0, atlas.height - 1);
  int y1 = std::clamp(static_cast<int>(std::ceil(q.uvMin.y * atlas.height)), y0 + 1, atlas.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (atlas.at(x, y)[3] > 0) return true;
  return false;
}

class FontTest : public ::testing::Test {
 protected:
  // Every quad of `t` points at coverage in the atlas as it is now.
  void ExpectCoverage(const TextLayout& t, const std::string& what) {
    auto atlas = fonts_.atlas();
    int bad = 0;
    for (const GlyphQuad& q : t.quads) bad += ShowsCoverage(*atlas, q) ? 0 : 1;
    EXPECT_EQ(bad, 0) << what << ": quads pointing at empty atlas space";
  }
  FontLibrary fonts_;
};

TEST_F(FontTest, OneLineHasAQuadPerLetterOnOneBaseline) {
  ASSERT_FALSE(fonts_.fontFiles().empty());
  EXPECT_NE(fonts_.fontFiles()[0].find("DejaVuSans.ttf"), std::string::npos) << "regular comes first";

  TextLayout t = fonts_.Layout("Hello", 32.0f);
  ASSERT_EQ(t.quads.size(), 5u);
  EXPECT_EQ(t.lines, 1);
  EXPECT_GT(t.size.x, 32.0f);
  EXPECT_FLOAT_EQ(t.size.y, 32.0f);
  EXPECT_FALSE(t.replaced);
  for (const GlyphQuad& q : t.quads) {
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
    EXPECT_GE(q.min.x, -2.0f);
    EXPECT_LE(q.max.x, t.size.x + 2.0f);
    EXPECT_LE(q.max.y, 1.0f) << "the block's top is y = 0, lines go down";
    EXPECT_GE(q.min.y, -t.size.y - 1.0f);
  }
  // 'H' and both 'l's stand on the same baseline and reach the same height.
  EXPECT_FLOAT_EQ(t.quads[0].min.y, t.quads[2].min.y);
  EXPECT_FLOAT_EQ(t.quads[2].min.y, t.quads[3].min.y);
  EXPECT_NEAR(t.quads[0].max.y, t.quads[2].max.y, 2.0f);
  // The baseline is where the font's ascent puts it: about four fifths of the line down.
  EXPECT_NEAR(t.quads[0].min.y, -0.8f * 32.0f, 2.5f);
}

TEST_F(FontTest, LinesBreakAtNewlinesOneLineHeightApart) {
  struct Case {
    const char* text;
    int lines;
    size_t quads;
  };
  const Case cases[] = {{"a\nb", 2, 2}, {"a\n", 2, 1}, {"\n\n", 3, 0}, {"", 0, 0}, {"ab\r\ncd", 2, 4}};
  for (const Case& c : cases) {
    TextLayout t = fonts_.Layout(c.text, 20.0f);
    EXPECT_EQ(t.lines, c.lines) << c.text;
    EXPECT_EQ(t.quads.size(), c.quads) << c.text;
    EXPECT_FLOAT_EQ(t.size.y, 20.0f * static_cast<float>(c.lines)) << c.text;
  }
  TextLayout t = fonts_.Layout("H\nH", 20.0f);
  ASSERT_EQ(t.quads.size(), 2u);
  EXPECT_FLOAT_EQ(t.quads[1].min.y, t.quads[0].min.y - 20.0f);
  EXPECT_FLOAT_EQ(t.quads[1].min.x, t.quads[0].min.x);
}

TEST_F(FontTest, WrappingStaysWithinTheWidthAndKeepsEveryLetter) {
  const std::string sentence = "The quick brown fox jumps over the lazy dog and bowls a perfect game";
  const size_t letters = static_cast<size_t>(std::count_if(sentence.begin(), sentence.end(), [](char c) { return c != ' '; }));
  struct Case {
    std::string text;
    float maxWidth;
    size_t letters;
  };
  const Case cases[] = {{sentence, 200.0f, letters},
                        {sentence, 61.0f, letters},
                        {"WWWWWWWWWWWWWWWWWWWW", 70.0f, 20},  // one word longer than a line is cut
                        {"   indented   and   spaced   out   ", 90.0f, 20}};
  for (const Case& c : cases) {
    TextLayout t = fonts_.Layout(c.text, 24.0f, TextAlign::Left, c.maxWidth);
    EXPECT_EQ(t.quads.size(), c.letters) << c.text;
    EXPECT_GT(t.lines, 1) << c.text;
    EXPECT_FLOAT_EQ(t.size.x, c.maxWidth) << c.text;
    EXPECT_FLOAT_EQ(t.size.y, 24.0f * static_cast<float>(t.lines)) << c.text;
    for (const GlyphQuad& q : t.quads) EXPECT_LE(q.max.x, c.maxWidth + 2.0f) << c.text;
    EXPECT_EQ(t.lines, fonts_.Layout(c.text, 24.0f, TextAlign::Left, c.maxWidth).lines) << "the same every time";
  }

  // Words stay whole: two words that fit one to a line give two lines of four letters.
  float word = fonts_.Measure("aaaa", 24.0f);
  TextLayout t = fonts_.Layout("aaaa bbbb", 24.0f, TextAlign::Left, word + 5.0f);
  ASSERT_EQ(t.lines, 2);
  ASSERT_EQ(t.quads.size(), 8u);
  EXPECT_FLOAT_EQ(t.quads[0].min.y, t.quads[3].min.y);
  EXPECT_LT(t.quads[4].min.y, t.quads[3].min.y);
  EXPECT_NEAR(t.quads[4].min.x, t.quads[0].min.x, 1.0f) << "the second line starts at the left, its space dropped";

  // Without a width, or with an unusable one, nothing wraps.
  for (float unusable : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_EQ(fonts_.Layout(sentence, 24.0f, TextAlign::Left, unusable).lines, 1) << unusable;
}

TEST_F(FontTest, AlignmentShiftsEachLineWithinTheBlock) {
  const float w = fonts_.Measure("Hi", 30.0f);
  TextLayout left = fonts_.Layout("Hi", 30.0f, TextAlign::Left, 300.0f);
  TextLayout center = fonts_.Layout("Hi", 30.0f, TextAlign::Center, 300.0f);
  TextLayout right = fonts_.Layout("Hi", 30.0f, TextAlign::Right, 300.0f);
  ASSERT_EQ(left.quads.size(), 2u);
  ASSERT_EQ(center.quads.size(), 2u);
  ASSERT_EQ(right.quads.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(center.quads[i].min.x - left.quads[i].min.x, (300.0f - w) / 2.0f, 1e-3f);
    EXPECT_NEAR(right.quads[i].min.x - left.quads[i].min.x, 300.0f - w, 1e-3f);
    EXPECT_FLOAT_EQ(right.quads[i].min.y, left.quads[i].min.y);
  }

  // Without a width the block is the widest line, and the short line moves inside it.
  const float wide = fonts_.Measure("WWWW", 30.0f), narrow = fonts_.Measure("i", 30.0f);
  TextLayout a = fonts_.Layout("WWWW\ni", 30.0f, TextAlign::Left);
  TextLayout c = fonts_.Layout("WWWW\ni", 30.0f, TextAlign::Center);
  TextLayout r = fonts_.Layout("WWWW\ni", 30.0f, TextAlign::Right);
  ASSERT_EQ(c.quads.size(), 5u);
  EXPECT_FLOAT_EQ(c.size.x, wide);
  EXPECT_NEAR(c.quads[0].min.x, a.quads[0].min.x, 1e-3f) << "the widest line does not move";
  EXPECT_NEAR(c.quads[4].min.x - a.quads[4].min.x, (wide - narrow) / 2.0f, 1e-3f);
  EXPECT_NEAR(r.quads[4].min.x - a.quads[4].min.x, wide - narrow, 1e-3f);
}

TEST_F(FontTest, AdvancesGoRightAndKerningTightensPairs) {
  TextLayout t = fonts_.Layout("Bowling 300 Frames", 40.0f);
  ASSERT_EQ(t.quads.size(), 16u);
  for (size_t i = 1; i < t.quads.size(); ++i) EXPECT_GT(t.quads[i].min.x, t.quads[i - 1].min.x) << i;
  // Widths add up letter by letter, except where the font kerns the pair.
  EXPECT_FLOAT_EQ(fonts_.Measure("HH", 40.0f), 2.0f * fonts_.Measure("H", 40.0f));
  EXPECT_LT(fonts_.Measure("AV", 40.0f), fonts_.Measure("A", 40.0f) + fonts_.Measure("V", 40.0f) - 1.0f);
  EXPECT_LT(fonts_.Measure("To", 40.0f), fonts_.Measure("T", 40.0f) + fonts_.Measure("o", 40.0f) - 1.0f);
  // A space draws nothing but moves the pen; sizes scale the whole line.
  EXPECT_GT(fonts_.Measure("a b", 40.0f), fonts_.Measure("ab", 40.0f));
  EXPECT_EQ(fonts_.Layout("a b", 40.0f).quads.size(), 2u);
  EXPECT_NEAR(fonts_.Measure("Hello", 80.0f), 2.0f * fonts_.Measure("Hello", 40.0f), 0.01f);
  EXPECT_GT(fonts_.Measure("Hello", 40.0f, true), fonts_.Measure("Hello", 40.0f)) << "bold is wider";
}

TEST_F(FontTest, MeasureMatchesTheLayoutWidth) {
  const char* texts[] = {"Hello", "AVAST ye", "trailing  ", "two\nlines here", "STRIKE!", "\xff", "Zürich ÄÖÜ"};
  for (const char* text : texts)
    for (bool bold : {false, true})
      for (float px : {12.0f, 33.0f, 200.0f})
        EXPECT_FLOAT_EQ(fonts_.Measure(text, px, bold), fonts_.Layout(text, px, TextAlign::Left, 0.0f, bold).size.x)
            << text << " " << px << (bold ? " bold" : "");
}

TEST_F(FontTest, TheAtlasHoldsTheGlyphsOfALayout) {
  const uint64_t before = fonts_.atlasVersion();
  TextLayout t = fonts_.Layout("Score 123", 48.0f);
  ASSERT_EQ(t.quads.size(), 8u);
  EXPECT_GT(fonts_.atlasVersion(), before);
  auto atlas = fonts_.atlas();
  EXPECT_GE(atlas->width, 1024);
  EXPECT_EQ(atlas->width, atlas->height);
  ExpectCoverage(t, "Score 123");
  // Coverage lives in alpha over white, so filtering at glyph edges never darkens the text.
  EXPECT_EQ(atlas->at(atlas->width - 1, atlas->height - 1)[0], 255);
  EXPECT_EQ(atlas->at(atlas->width - 1, atlas->height - 1)[3], 0);
  // Each quad's uv lies inside the atlas, lower-left at the larger v.
  for (const GlyphQuad& q : t.quads) {
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.x, 1.0f);
    EXPECT_GT(q.uvMin.y, q.uvMax.y);
    EXPECT_GE(q.uvMax.y, 0.0f);
    EXPECT_LE(q.uvMin.y, 1.0f);
  }

  // Laid out again, the text reuses its glyphs: same quads, the atlas untouched.
  const uint64_t after = fonts_.atlasVersion();
  TextLayout again = fonts_.Layout("Score 123", 48.0f);
  EXPECT_EQ(fonts_.atlasVersion(), after);
  ASSERT_EQ(again.quads.size(), t.quads.size());
  for (size_t i = 0; i < t.quads.size(); ++i) EXPECT_EQ(again.quads[i].uvMin, t.quads[i].uvMin);
}

TEST_F(FontTest, CharactersNoFontHasBecomeReplacements) {
  const std::string beyond = Utf8(0x10FFFF);
  EXPECT_FALSE(fonts_.CanDraw(0x10FFFF));
  EXPECT_TRUE(fonts_.CanDraw(U'A'));
  TextLayout t = fonts_.Layout("a" + beyond + "b", 32.0f);
  EXPECT_EQ(t.quads.size(), 3u);
  EXPECT_TRUE(t.replaced);
  ExpectCoverage(t, "U+10FFFF");
  EXPECT_FALSE(fonts_.Layout("ab", 32.0f).replaced);

  if (fonts_.CanDraw(0x4E2D)) {
    TextLayout cjk = fonts_.Layout(Utf8(0x4E2D), 32.0f);
    EXPECT_EQ(cjk.quads.size(), 1u);
    EXPECT_FALSE(cjk.replaced) << "a CJK font is installed and draws it";
  } else {
    TextLayout cjk = fonts_.Layout(Utf8(0x4E2D) + Utf8(0x6587), 32.0f);
    EXPECT_EQ(cjk.quads.size(), 2u);
    EXPECT_TRUE(cjk.replaced);
    EXPECT_GT(cjk.size.x, 0.0f);
  }
}

TEST_F(FontTest, InvalidUtf8IsDrawnAsReplacements) {
  struct Case {
    const char* bytes;
    size_t quads;
    bool replaced;
  };
  const Case cases[] = {
      {"\xff\xfe", 2, true},           // bytes that never start UTF-8
      {"\xc0\xaf", 2, true},           // an overlong '/'
      {"\xe0\x80\xaf", 3, true},       // ... in three bytes
      {"\xed\xa0\x80", 3, true},       // a surrogate
      {"a\xe2\x82", 2, true},          // a sequence cut short at the end
      {"\xe2\x82z", 2, true},          // ... and in the middle
      {"\xf4\x90\x80\x80", 4, true},   // beyond U+10FFFF
      {"\x80\x80\x80", 3, true},       // continuation bytes alone
      {"\xe2\x82\xac", 1, false},      // the euro sign, fine
      {"\xc3\xa9t\xc3\xa9", 3, false}, // "été"
  };
  for (const Case& c : cases) {
    TextLayout t = fonts_.Layout(c.bytes, 24.0f);
    EXPECT_EQ(t.quads.size(), c.quads) << testing::PrintToString(c.bytes);
    EXPECT_EQ(t.replaced, c.replaced) << testing::PrintToString(c.bytes);
    ExpectCoverage(t, testing::PrintToString(c.bytes));
  }
  // Control characters, a NUL too, show up as replacements instead of hiding or ending the text.
  for (const std::string& text : {std::string("a\0b", 3), std::string("a\x1b" "b"), std::string("a\xc2\x85" "b")}) {
    TextLayout t = fonts_.Layout(text, 24.0f);
    EXPECT_EQ(t.quads.size(), 3u) << testing::PrintToString(text);
    EXPECT_TRUE(t.replaced) << testing::PrintToString(text);
  }
}

TEST_F(FontTest, AbsurdSizesAndLengthsAreGuarded) {
  for (float px : {0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()}) {
    TextLayout t = fonts_.Layout("Hello", px);
    EXPECT_TRUE(t.quads.empty()) << px;
    EXPECT_EQ(t.lines, 0) << px;
    EXPECT_EQ(t.size, glm::vec2(0.0f)) << px;
    EXPECT_EQ(fonts_.Measure("Hello", px), 0.0f) << px;
  }
  TextLayout huge = fonts_.Layout("Hi", 1e9f);
  EXPECT_EQ(huge.quads.size(), 2u);
  EXPECT_FLOAT_EQ(huge.size.y, 512.0f) << "sizes are capped";
  TextLayout tiny = fonts_.Layout("Hi", 0.5f);
  EXPECT_EQ(tiny.quads.size(), 2u);
  EXPECT_FLOAT_EQ(tiny.size.y, 0.5f);

  engine::LogCapture log;
  const std::string longText(30000, 'x');
  TextLayout t = fonts_.Layout(longText, 10.0f, TextAlign::Left, 500.0f);
  EXPECT_EQ(t.quads.size(), 10000u) << "cut at 10000 characters";
  fonts_.Layout(longText, 10.0f);
  auto lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("cut off") != std::string::npos; }), 1)
      << "one warning, not one per call";
}

TEST_F(FontTest, AFullAtlasGrowsThenStartsOverAndKeepsWorking) {
  std::vector<char32_t> drawable;
  for (char32_t c = 0x21; c < 0x530 && drawable.size() < 600; ++c)
    if (fonts_.CanDraw(c) && fonts_.Layout(Utf8(c), 16.0f).quads.size() == 1) drawable.push_back(c);
  ASSERT_GT(drawable.size(), 300u);

  // Many sizes and characters, each layout checked right after it is made.
  ASSERT_EQ(fonts_.Layout("Hello", 32.0f).quads.size(), 5u);
  uint64_t version = fonts_.atlasVersion();
  int checked = 0;
  bool grown = false;
  for (float px = 11.0f; px < 520.0f; px *= 1.37f) {
    for (size_t start = 0; start < drawable.size(); start += 75) {
      std::string text;
      for (size_t i = start; i < std::min(drawable.size(), start + 75); ++i) text += Utf8(drawable[i]);
      TextLayout t = fonts_.Layout(text, px, TextAlign::Center, 900.0f, (start / 75) % 2 == 1);
      ASSERT_EQ(t.quads.size(), std::min<size_t>(75, drawable.size() - start)) << px;
      EXPECT_FALSE(t.replaced);
      ExpectCoverage(t, "block at " + std::to_string(px));
      EXPECT_GE(fonts_.atlasVersion(), version);
      version = fonts_.atlasVersion();
      ++checked;
      if (!grown && fonts_.atlas()->width == 2048) {
        grown = true;
        ExpectCoverage(fonts_.Layout("Hello", 32.0f), "glyphs drawn before the atlas grew");
      }
    }
  }
  EXPECT_GT(checked, 50);
  EXPECT_EQ(fonts_.atlas()->width, 2048) << "grown once, then started over";

  // One text with more large glyphs than the whole atlas holds still comes out whole.
  std::string all;
  for (char32_t c : drawable) all += Utf8(c);
  TextLayout t = fonts_.Layout(all, 400.0f, TextAlign::Left, 4000.0f);
  EXPECT_EQ(t.quads.size(), drawable.size());
  ExpectCoverage(t, "all at once");

  TextLayout hello = fonts_.Layout("Hello", 32.0f);
  ASSERT_EQ(hello.quads.size(), 5u);
  ExpectCoverage(hello, "Hello afterwards");
}

}  // namespace
}  // namespace font_test
