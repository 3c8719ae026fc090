// The procedural textures: every name makes a square colour image and normal map of the asked size,
// with a real pattern, no seam where it repeats, the same bytes every time and normals that point
// out of the surface; the pin's neck stripes sit where the pin mesh expects them; unknown names and
// unusable sizes give empty images; the library makes each texture once and shares it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureLibrary.h"
#include "engine/render/TextureNoise.h"

namespace render_test {
namespace {

using engine::Image;
using engine::TextureLibrary;
using engine::TextureSet;

constexpr int kSize = 64;

// Mean absolute difference over all four channels between pixel columns a and b.
double ColumnDiff(const Image& img, int a, int b) {
  double sum = 0.0;
  for (int y = 0; y < img.height; ++y)
    for (int c = 0; c < 4; ++c) sum += std::abs(int(img.at(a, y)[c]) - int(img.at(b, y)[c]));
  return sum / (img.height * 4.0);
}

double RowDiff(const Image& img, int a, int b) {
  double sum = 0.0;
  for (int x = 0; x < img.width; ++x)
    for (int c = 0; c < 4; ++c) sum += std::abs(int(img.at(x, a)[c]) - int(img.at(x, b)[c]));
  return sum / (img.width * 4.0);
}

struct Seam {
  double across;   // between the last and the first column (or row)
  double typical;  // mean between neighbouring columns (or rows) inside the image
};

Seam ColumnSeam(const Image& img) {
  double sum = 0.0;
  for (int x = 0; x + 1 < img.width; ++x) sum += ColumnDiff(img, x, x + 1);
  return {ColumnDiff(img, img.width - 1, 0), sum / (img.width - 1)};
}

Seam RowSeam(const Image& img) {
  double sum = 0.0;
  for (int y = 0; y + 1 < img.height; ++y) sum += RowDiff(img, y, y + 1);
  return {RowDiff(img, img.height - 1, 0), sum / (img.height - 1)};
}

// A tiling texture changes across its wrap no more than it does between ordinary neighbours; a
// texture that does not wrap jumps there by many times that.
void ExpectSeamless(const Seam& s, const std::string& what) {
  EXPECT_LE(s.across, 2.5 * s.typical + 1.0) << what << ": across the wrap " << s.across << ", neighbours "
                                             << s.typical;
}

double StdDev(const Image& img, int channel) {
  double sum = 0.0, sq = 0.0;
  const double n = double(img.width) * img.height;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double v = img.at(x, y)[channel];
      sum += v;
      sq += v * v;
    }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

double Luma(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

double LumaStdDev(const Image& img) {
  double sum = 0.0, sq = 0.0;
  const double n = double(img.width) * img.height;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double v = Luma(img.at(x, y));
      sum += v;
      sq += v * v;
    }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// Textures whose pattern lives in the alpha channel on plain white.
bool PatternInAlpha(const std::string& name) { return name == "Soft Particle" || name == "Cloud"; }

// ---- texture names ----

TEST(TextureNames, EveryMaterialTheGameAsksForIsKnownOnceInAStableOrder) {
  const std::vector<std::string> wanted = {
      "Brown Marble", "Gloss Orange Metal", "Wood Plank", "Floral Design", "Yellow Metal Stripes", "Old Wood",
      "Gloss Yellow Metal", "Star Tile", "Pin White", "Pin Gold", "Pin Silver", "Pin Striped", "Pin Stars",
      "Ball Solid Red", "Ball Solid Blue", "Ball Solid Green", "Ball Solid Black", "Ball Solid Purple",
      "Ball Swirl Blue", "Ball Swirl Red", "Ball Swirl Green", "Ball Swirl Purple", "Ball Sparkle", "Ball Galaxy",
      "Ball Stripes", "Ball Camo", "Ball Flames", "Sand", "Grass", "Water", "Rock", "Snow", "Metal Panel", "Carpet",
      "Brick", "Concrete", "Palm Bark", "Leaves", "Soft Particle", "Cloud"};
  const std::vector<std::string> names = TextureLibrary::Names();
  EXPECT_EQ(names, TextureLibrary::Names());
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name is listed twice";
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), std::set<std::string>(wanted.begin(), wanted.end()));
  for (const std::string& n : names) EXPECT_TRUE(TextureLibrary::Knows(n)) << n;
}

TEST(TextureNames, NearMissesAreUnknown) {
  for (const char* n : {"", "brown marble", "Brown Marble ", "Plaid", "Ball Solid"}) {
    EXPECT_FALSE(TextureLibrary::Knows(n)) << "'" << n << "'";
    const TextureSet set = TextureLibrary::Make(n, kSize);
    EXPECT_EQ(set.name, n);
    EXPECT_TRUE(set.albedo.empty());
    EXPECT_TRUE(set.normal.empty());
  }
}

TEST(TextureSizes, UnusableSizesGiveEmptyImages) {
  // Beyond 4096 a side the request is a mistake: it would take gigabytes, so nothing is made.
  for (int size : {0, -1, -256, 4097, 1 << 20}) {
    const TextureSet set = TextureLibrary::Make("Brick", size);
    EXPECT_TRUE(set.albedo.empty()) << size;
    EXPECT_TRUE(set.normal.empty()) << size;
    EXPECT_TRUE(set.albedo.rgba.empty()) << size;
  }
}

TEST(TextureSizes, AnySideFromOnePixelUpIsMadeSquare) {
  for (const std::string& name : TextureLibrary::Names()) {
    for (int size : {1, 2, 16, 17, 100}) {
      const TextureSet set = TextureLibrary::Make(name, size);
      ASSERT_EQ(set.albedo.width, size) << name;
      ASSERT_EQ(set.albedo.height, size) << name;
      ASSERT_EQ(set.albedo.rgba.size(), size_t(size) * size * 4) << name;
      ASSERT_EQ(set.normal.width, size) << name;
      ASSERT_EQ(set.normal.height, size) << name;
      ASSERT_EQ(set.normal.rgba.size(), size_t(size) * size * 4) << name;
    }
  }
}

// ---- the same checks for every texture ----

class EveryTexture : public ::testing::TestWithParam<std::string> {
 protected:
  TextureSet Made() const { return TextureLibrary::Make(GetParam(), kSize); }
};

TEST_P(EveryTexture, HasAPatternNotAFlatColour) {
  const TextureSet set = Made();
  ASSERT_FALSE(set.albedo.empty());
  if (PatternInAlpha(GetParam())) {
    EXPECT_GT(StdDev(set.albedo, 3), 10.0);
  } else {
    EXPECT_GT(LumaStdDev(set.albedo), 1.0);
    EXPECT_EQ(StdDev(set.albedo, 3), 0.0) << "an opaque material has holes in it";
    EXPECT_EQ(set.albedo.at(0, 0)[3], 255);
  }
}

TEST_P(EveryTexture, TilesWithoutASeam) {
  if (GetParam() == "Soft Particle") GTEST_SKIP() << "a sprite, drawn once, not repeated";
  const TextureSet set = Made();
  ASSERT_FALSE(set.albedo.empty());
  ExpectSeamless(ColumnSeam(set.albedo), "colour, left and right edges");
  ExpectSeamless(RowSeam(set.albedo), "colour, top and bottom edges");
  ExpectSeamless(ColumnSeam(set.normal), "normals, left and right edges");
  ExpectSeamless(RowSeam(set.normal), "normals, top and bottom edges");
}

TEST_P(EveryTexture, IsTheSameBytesEveryTime) {
  const TextureSet first = Made();
  const TextureSet again = TextureLibrary::Make(GetParam(), kSize);
  EXPECT_EQ(first.name, again.name);
  EXPECT_TRUE(first.albedo.rgba == again.albedo.rgba);
  EXPECT_TRUE(first.normal.rgba == again.normal.rgba);
}

TEST_P(EveryTexture, NormalsAreUnitLengthAndFaceOutwards) {
  const Image n = Made().normal;
  ASSERT_FALSE(n.empty());
  for (int y = 0; y < n.height; ++y) {
    for (int x = 0; x < n.width; ++x) {
      const uint8_t* p = n.at(x, y);
      const double nx = p[0] / 127.5 - 1.0, ny = p[1] / 127.5 - 1.0, nz = p[2] / 127.5 - 1.0;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      ASSERT_NEAR(len, 1.0, 0.03) << GetParam() << " at " << x << "," << y;
      ASSERT_GT(nz, 0.0) << GetParam() << " at " << x << "," << y;
      ASSERT_EQ(p[3], 255);
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string s;
  for (char c : info.param)
    if (std::isalnum(static_cast<unsigned char>(c))) s += c;
  return s;
}

INSTANTIATE_TEST_SUITE_P(TextureLibrary, EveryTexture, ::testing::ValuesIn(TextureLibrary::Names()), CaseName);

// ---- noise ----
// The noise under every texture: it must repeat exactly at its period, or every texture has a seam.

TEST(TextureNoise, EveryKindRepeatsExactlyOverItsPeriod) {
  namespace tn = engine::texture_noise;
  const int periods[][2] = {{1, 1}, {3, 3}, {4, 2}, {7, 5}, {96, 3}};
  for (const auto& p : periods) {
    for (int i = 0; i < 50; ++i) {
      const float u = (i * 37 % 101) / 101.0f, v = (i * 59 % 103) / 103.0f;
      const float x = u * p[0], y = v * p[1];
      const float n = tn::Noise(x, y, p[0], p[1], 9u);
      EXPECT_NEAR(n, tn::Noise(x + p[0], y, p[0], p[1], 9u), 1e-3f);
      EXPECT_NEAR(n, tn::Noise(x, y + p[1], p[0], p[1], 9u), 1e-3f);
      EXPECT_NEAR(n, tn::Noise(x - 2.0f * p[0], y - p[1], p[0], p[1], 9u), 1e-3f);
      EXPECT_GE(n, -1.0f);
      EXPECT_LE(n, 1.0f);
      const float f = tn::Fbm(u, v, p[0], p[1], 5, 3u);
      EXPECT_NEAR(f, tn::Fbm(u + 1.0f, v, p[0], p[1], 5, 3u), 1e-3f);
      EXPECT_NEAR(f, tn::Fbm(u, v - 1.0f, p[0], p[1], 5, 3u), 1e-3f);
      const float r = tn::Ridged(u, v, p[0], p[1], 4, 5u);
      EXPECT_NEAR(r, tn::Ridged(u - 1.0f, v + 1.0f, p[0], p[1], 4, 5u), 1e-3f);
      const tn::CellSample a = tn::Cells(u, v, p[0], p[1], 11u);
      const tn::CellSample b = tn::Cells(u + 1.0f, v - 1.0f, p[0], p[1], 11u);
      EXPECT_EQ(a.id, b.id);
      EXPECT_NEAR(a.f1, b.f1, 1e-3f);
      EXPECT_LE(a.f1, a.f2);
    }
  }
}

TEST(TextureNoise, SeedsGiveDifferentSmoothNoise) {
  namespace tn = engine::texture_noise;
  double diff = 0.0, step = 0.0, spread = 0.0;
  for (int i = 0; i < 400; ++i) {
    const float x = (i % 20) * 0.37f, y = (i / 20) * 0.41f;
    const float a = tn::Noise(x, y, 8, 8, 1u);
    diff += std::fabs(a - tn::Noise(x, y, 8, 8, 2u));
    step += std::fabs(a - tn::Noise(x + 0.01f, y, 8, 8, 1u));
    spread += std::fabs(a);
  }
  EXPECT_GT(spread / 400, 0.1) << "noise is flat";
  EXPECT_GT(diff / 400, 0.1) << "the seed changes nothing";
  EXPECT_LT(step / 400, 0.05) << "noise is not smooth";
}

// ---- particular textures ----

TEST(TextureDetails, PinWhiteHasTwoRedNeckBandsWhereThePinMeshPutsTheNeck) {
  // The pin mesh's v runs 0 at the base to 1 at the crown; row 0 of the image is the crown end.
  const int size = 256;
  const Image img = TextureLibrary::Make("Pin White", size).albedo;
  ASSERT_FALSE(img.empty());
  auto redAt = [&](double v) {
    const int y = std::clamp(int((1.0 - v) * size), 0, size - 1);
    const uint8_t* p = img.at(size / 3, y);
    return p[0] > 150 && p[1] < 80 && p[2] < 80;
  };
  int bands = 0;
  bool inBand = false;
  for (int i = 0; i < 1000; ++i) {
    const double v = (i + 0.5) / 1000.0;
    const bool red = redAt(v);
    if (red && !inBand) ++bands;
    if (red) {
      EXPECT_TRUE((v > 0.67 && v < 0.72) || (v > 0.73 && v < 0.78)) << "red at v " << v;
    }
    inBand = red;
  }
  EXPECT_EQ(bands, 2);
  EXPECT_TRUE(redAt(0.695));
  EXPECT_TRUE(redAt(0.755));
  const uint8_t* body = img.at(0, size / 2);
  EXPECT_GT(Luma(body), 220.0) << "the body is white";
}

TEST(TextureDetails, SoftParticleIsAWhiteDotFadingToNothingAtItsEdge) {
  const int size = 64;
  const TextureSet set = TextureLibrary::Make("Soft Particle", size);
  ASSERT_FALSE(set.albedo.empty());
  EXPECT_GT(set.albedo.at(size / 2, size / 2)[3], 240);
  for (int i = 0; i < size; ++i) {
    EXPECT_EQ(set.albedo.at(i, 0)[3], 0);
    EXPECT_EQ(set.albedo.at(0, i)[3], 0);
    EXPECT_EQ(set.albedo.at(i, size - 1)[3], 0);
    EXPECT_EQ(set.albedo.at(size - 1, i)[3], 0);
  }
  // Alpha falls steadily from the middle outwards along a row.
  for (int x = size / 2; x + 1 < size; ++x) EXPECT_GE(set.albedo.at(x, size / 2)[3], set.albedo.at(x + 1, size / 2)[3]);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = set.albedo.at(x, y);
      ASSERT_EQ(p[0], 255);
      ASSERT_EQ(p[1], 255);
      ASSERT_EQ(p[2], 255);
      const uint8_t* n = set.normal.at(x, y);
      ASSERT_EQ(n[0], 128);  // flat: a sprite has no relief
      ASSERT_EQ(n[1], 128);
      ASSERT_EQ(n[2], 255);
    }
}

TEST(TextureDetails, WaterCarriesItsWavesInTheNormalMap) {
  const Image n = TextureLibrary::Make("Water", kSize).normal;
  ASSERT_FALSE(n.empty());
  EXPECT_GT(StdDev(n, 0), 4.0);
  EXPECT_GT(StdDev(n, 1), 4.0);
}

TEST(TextureDetails, DifferentNamesGiveDifferentPatterns) {
  // Each name seeds its own noise: two swirls of different colours must not share a layout.
  auto luma = [](const Image& img) {
    std::vector<double> l;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) l.push_back(Luma(img.at(x, y)));
    return l;
  };
  const std::vector<double> a = luma(TextureLibrary::Make("Ball Swirl Blue", kSize).albedo);
  const std::vector<double> b = luma(TextureLibrary::Make("Ball Swirl Green", kSize).albedo);
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= a.size();
  mb /= b.size();
  double cov = 0, va = 0, vb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    cov += (a[i] - ma) * (b[i] - mb);
    va += (a[i] - ma) * (a[i] - ma);
    vb += (b[i] - mb) * (b[i] - mb);
  }
  EXPECT_LT(std::fabs(cov / std::sqrt(va * vb)), 0.6);
}

// ---- the library ----

TEST(TextureCache, GetMakesATextureOnceAndSharesIt) {
  TextureLibrary library(32);
  const auto first = library.Get("Brick");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Brick");
  EXPECT_EQ(first->albedo.width, 32);
  EXPECT_EQ(first->normal.width, 32);
  EXPECT_TRUE(first->albedo.rgba == TextureLibrary::Make("Brick", 32).albedo.rgba);
  EXPECT_EQ(library.Get("Brick"), first);
  const auto other = library.Get("Sand");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(library.Get("Brick"), first);
}

TEST(TextureCache, UnknownNamesGiveNothingAndAreNotKept) {
  TextureLibrary library(32);
  EXPECT_EQ(library.Get("Plaid"), nullptr);
  EXPECT_EQ(library.Get("Plaid"), nullptr);
  EXPECT_EQ(library.Get(""), nullptr);
}

TEST(TextureCache, ThreadsAskingAtOnceShareOneTexture) {
  TextureLibrary library(32);
  std::vector<std::shared_ptr<const engine::TextureSet>> got(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = library.Get("Leaves"); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(got[0], nullptr);
  for (const auto& g : got) EXPECT_EQ(g, got[0]);
}

}  // namespace
}  // namespace render_test
