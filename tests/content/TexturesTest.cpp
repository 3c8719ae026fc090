// The game's textures: every name the scenes and materials.json use is registered once, each one
// passes the checks every texture must (a pattern, no seam, outward normals) at every size, the
// balls' finishes without a seam where the ball mesh's faces meet; the pin's neck stripes sit on
// the pin mesh's neck; the sea's waves are in its normal map; every name seeds its own pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/Meshes.h"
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

// The balls' finishes, painted on the ball mesh's atlas of cube faces rather than tiled (the purple
// swirl dresses a disk's ring and tiles like the others).
const std::vector<std::string> kBallAtlas = {
    "Ball Solid Red", "Ball Solid Blue", "Ball Solid Green", "Ball Solid Black", "Ball Solid Purple",
    "Ball Swirl Blue", "Ball Swirl Red", "Ball Swirl Green", "Ball Sparkle", "Ball Galaxy",
    "Ball Stripes", "Ball Camo", "Ball Flames"};

bool OnBallAtlas(const std::string& name) {
  return std::find(kBallAtlas.begin(), kBallAtlas.end(), name) != kBallAtlas.end();
}

class GameTexture : public ::testing::TestWithParam<std::string> {};

TEST_P(GameTexture, HasAPatternTilesAndHasOutwardNormals) {
  const TextureSet set = Game().Make(GetParam(), kSize);
  checks::ExpectPattern(set, false);
  // An atlas does not wrap; its seams are the ball's, checked below.
  if (!OnBallAtlas(GetParam())) checks::ExpectTiles(set);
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

// The colour of `img` at texture coordinates `uv`, filtered between the four nearest pixels as the
// renderer samples it (row 0 of the image is v near 1).
glm::vec3 Sample(const Image& img, const glm::vec2& uv) {
  const float x = uv.x * img.width - 0.5f, y = (1.0f - uv.y) * img.height - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  glm::vec3 sum(0.0f);
  for (int k = 0; k < 4; ++k) {
    const int px = std::clamp(x0 + (k & 1), 0, img.width - 1), py = std::clamp(y0 + (k >> 1), 0, img.height - 1);
    const uint8_t* p = img.at(px, py);
    const float w = ((k & 1) ? fx : 1.0f - fx) * ((k >> 1) ? fy : 1.0f - fy);
    sum += w * glm::vec3(p[0], p[1], p[2]);
  }
  return sum;
}

// The mean colour over a texel either way of `uv`: glitter and stars a texel wide are caught
// differently by the two faces' texel grids, and are not what a seam would break.
glm::vec3 Around(const Image& img, const glm::vec2& uv) {
  glm::vec3 sum(0.0f);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) sum += Sample(img, uv + glm::vec2(dx, dy) / static_cast<float>(img.width));
  }
  return sum / 9.0f;
}

class BallFinish : public ::testing::TestWithParam<std::string> {};

TEST_P(BallFinish, RunsOnUnbrokenWhereTheBallMeshFacesMeet) {
  // Where two faces of the ball mesh meet, one point of the ball has a texture coordinate in each
  // face's cell: both must show the same colour, or the ball shows its cube's edges.
  const Image img = Game().Make(GetParam(), 256).albedo;
  ASSERT_FALSE(img.empty());
  engine::MeshRef ball = content::BallMesh(glm::vec3(1.0f), 64);
  std::map<std::tuple<long, long, long>, std::vector<glm::vec2>> uvsAt;
  for (const engine::Vertex& v : ball->vertices) {
    uvsAt[{std::lround(v.position.x * 1e4f), std::lround(v.position.y * 1e4f), std::lround(v.position.z * 1e4f)}]
        .push_back(v.uv);
  }
  auto differ = [](const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return static_cast<double>(std::max({d.x, d.y, d.z}));
  };
  // Across a seam against a step of one texel into the face, which measures the finish's own grain.
  double total = 0.0, worst = 0.0, grain = 0.0;
  int pairs = 0;
  for (const auto& [where, uvs] : uvsAt) {
    for (size_t i = 1; i < uvs.size(); ++i) {
      const double diff = differ(Around(img, uvs[0]), Around(img, uvs[i]));
      const glm::vec2 cell((std::floor(uvs[0].x * 3.0f) + 0.5f) / 3.0f, (std::floor(uvs[0].y * 2.0f) + 0.5f) / 2.0f);
      const glm::vec2 inward = glm::normalize(cell - uvs[0]) / static_cast<float>(img.width);
      grain += differ(Around(img, uvs[0]), Around(img, uvs[0] + inward));
      total += diff;
      worst = std::max(worst, diff);
      ++pairs;
    }
  }
  // Sixteen quads a face edge: 15 points inside each of the 12 edges, and 8 corners of three faces.
  ASSERT_EQ(pairs, 12 * 15 + 8 * 2) << "the faces' edges share their points";
  EXPECT_LT(total, 1.5 * grain + 2.0 * pairs) << "mean difference across the seams " << total / pairs
                                             << " of 255, a texel's step inside a face " << grain / pairs;
  EXPECT_LT(worst, 40.0) << "the largest difference across a seam, of 255";
}

INSTANTIATE_TEST_SUITE_P(Content, BallFinish, ::testing::ValuesIn(kBallAtlas), checks::CaseName);

TEST(TextureDetails, PinsHaveTwoRedNeckBandsOnThePinMeshsNeck) {
  // The pin mesh's v runs 0 at the base to 1 at the crown along its outline; row 0 of the image is
  // the crown end. The two stripes lie either side of the neck's narrowest point, at 10 in of 15.
  const int size = 256;
  const float neck = content::PinTextureV(10.0f / 15.0f);
  const float low = content::PinTextureV(9.4f / 15.0f), high = content::PinTextureV(10.6f / 15.0f);
  for (const char* name : {"Pin White", "Pin Stars"}) {
    SCOPED_TRACE(name);
    const Image img = Game().Make(name, size).albedo;
    ASSERT_FALSE(img.empty());
    auto redAt = [&](double v) {
      const int y = std::clamp(int((1.0 - v) * size), 0, size - 1);
      const uint8_t* p = img.at(size / 3, y);
      return p[0] > 150 && p[1] < 80 && p[2] < 80;
    };
    int bands = 0, below = 0, above = 0;
    bool inBand = false;
    for (int i = 0; i < 1000; ++i) {
      const double v = (i + 0.5) / 1000.0;
      const bool red = redAt(v);
      if (red && !inBand) ++bands;
      if (red) {
        EXPECT_TRUE(v > low && v < high) << "red at v " << v << ", off the neck";
        ++(v < neck ? below : above);
      }
      inBand = red;
    }
    EXPECT_EQ(bands, 2);
    EXPECT_GT(below, 0) << "a stripe below the narrowest point";
    EXPECT_GT(above, 0) << "a stripe above it";
    EXPECT_FALSE(redAt(neck)) << "a gap at the narrowest point";
  }
  const Image white = Game().Make("Pin White", size).albedo;
  EXPECT_GT(checks::Luma(white.at(0, size / 2)), 220.0) << "the body is white";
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
