// The game's textures: every name the scenes and materials.json use is registered once, each one
// passes the checks every texture must (a pattern, no seam, outward normals) at every size; the
// pin's neck stripes sit where the pin mesh expects them; the sea's waves are in its normal map;
// every name seeds its own pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Textures.h"
#include "engine/render/TextureChecks.h"
#include "engine/render/TextureLibrary.h"

namespace content_test {
namespace {

using engine::Image;
using engine::TextureLibrary;
using engine::TextureSet;
namespace checks = texture_checks;

constexpr int kSize = 64;

// A library with the game's textures, as every engine of the game has.
struct GameLibrary : TextureLibrary {
  GameLibrary() { content::RegisterGameTextures(*this); }
};

const TextureLibrary& Game() {
  static const GameLibrary library;
  return library;
}

std::vector<std::string> GameNames() {
  std::vector<std::string> names = Game().Names();
  const std::vector<std::string> engines = TextureLibrary().Names();
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& n) { return std::count(engines.begin(), engines.end(), n) > 0; }),
              names.end());
  return names;
}

TEST(GameTextures, EveryMaterialTheGameAsksForIsRegisteredOnceInAStableOrder) {
  const std::vector<std::string> wanted = {
      "Brown Marble", "Gloss Orange Metal", "Wood Plank", "Floral Design", "Yellow Metal Stripes", "Old Wood",
      "Gloss Yellow Metal", "Star Tile", "White Marble", "Checker Tile", "Diamond Plate", "Cherry Parquet",
      "Pin White", "Pin Gold", "Pin Silver", "Pin Striped", "Pin Stars", "Pin Black",
      "Ball Solid Red", "Ball Solid Blue", "Ball Solid Green", "Ball Solid Black", "Ball Solid Purple",
      "Ball Swirl Blue", "Ball Swirl Red", "Ball Swirl Green", "Ball Swirl Purple", "Ball Sparkle", "Ball Galaxy",
      "Ball Stripes", "Ball Camo", "Ball Flames", "Sand", "Grass", "Water", "Rock", "Snow", "Metal Panel", "Carpet",
      "Brick", "Concrete", "Palm Bark", "Leaves"};
  const std::vector<std::string> names = GameNames();
  EXPECT_EQ(names, wanted) << "registered in the order the themes list them";
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name is listed twice";
  for (const std::string& n : names) EXPECT_TRUE(Game().Knows(n)) << n;
  EXPECT_TRUE(Game().Knows("Cloud")) << "the engine's own stay known beside the game's";
}

class GameTexture : public ::testing::TestWithParam<std::string> {};

TEST_P(GameTexture, HasAPatternTilesAndHasOutwardNormals) {
  const TextureSet set = Game().Make(GetParam(), kSize);
  checks::ExpectPattern(set, false);
  checks::ExpectTiles(set);
  checks::ExpectOutwardUnitNormals(set);
  checks::ExpectSquareAtEverySize(Game(), GetParam());
}

TEST_P(GameTexture, IsTheSameBytesEveryTime) {
  const TextureSet first = Game().Make(GetParam(), kSize);
  const TextureSet again = Game().Make(GetParam(), kSize);
  EXPECT_TRUE(first.albedo.rgba == again.albedo.rgba);
  EXPECT_TRUE(first.normal.rgba == again.normal.rgba);
}

INSTANTIATE_TEST_SUITE_P(Content, GameTexture, ::testing::ValuesIn(GameNames()), checks::CaseName);

TEST(TextureDetails, PinWhiteHasTwoRedNeckBandsWhereThePinMeshPutsTheNeck) {
  // The pin mesh's v runs 0 at the base to 1 at the crown; row 0 of the image is the crown end.
  const int size = 256;
  const Image img = Game().Make("Pin White", size).albedo;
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
  EXPECT_GT(checks::Luma(body), 220.0) << "the body is white";
}

TEST(TextureDetails, WaterCarriesItsWavesInTheNormalMap) {
  const Image n = Game().Make("Water", kSize).normal;
  ASSERT_FALSE(n.empty());
  EXPECT_GT(checks::StdDev(n, 0), 4.0);
  EXPECT_GT(checks::StdDev(n, 1), 4.0);
}

TEST(TextureDetails, DifferentNamesGiveDifferentPatterns) {
  // Each name seeds its own noise: two swirls of different colours must not share a layout.
  auto luma = [](const Image& img) {
    std::vector<double> l;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) l.push_back(checks::Luma(img.at(x, y)));
    return l;
  };
  const std::vector<double> a = luma(Game().Make("Ball Swirl Blue", kSize).albedo);
  const std::vector<double> b = luma(Game().Make("Ball Swirl Green", kSize).albedo);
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

}  // namespace
}  // namespace content_test
