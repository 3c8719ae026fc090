// The texture library: every registered name makes a square colour image and normal map of the
// asked size, the same bytes every time, seeded by its name; recipes are registered per library;
// unknown names and unusable sizes give empty images; the library makes each texture once and
// shares it, also when many are prepared at once. The engine's own recipes pass the checks every
// texture must (TextureChecks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureChecks.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TextureNoise.h"

namespace render_test {
namespace {

using engine::Image;
using engine::TextureLibrary;
using engine::TextureSet;
namespace canvas = engine::texture_canvas;
namespace checks = texture_checks;

constexpr int kSize = 64;

// A recipe that paints its seed into the colour, so a test can read which seed it was handed, and
// a ramp along u into the height.
void SeedPaint(canvas::Canvas& c, uint32_t seed) {
  canvas::Fill(c, [&](float u, float) {
    return canvas::Texel{canvas::Hex(seed & 0xffffffu), u};
  });
}

// FNV-1a, the seed a name gives.
uint32_t Fnv(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
  return h;
}

// ---- texture names ----

TEST(TextureNames, ANewLibraryKnowsOnlyTheEnginesOwnOnceInAStableOrder) {
  const TextureLibrary library;
  const std::vector<std::string> names = library.Names();
  EXPECT_EQ(names, (std::vector<std::string>{"Soft Particle", "Cloud", "Checker"}));
  EXPECT_EQ(names, TextureLibrary().Names());
  for (const std::string& n : names) EXPECT_TRUE(library.Knows(n)) << n;
}

TEST(TextureNames, NearMissesAreUnknown) {
  const TextureLibrary library;
  for (const char* n : {"", "checker", "Checker ", "Plaid", "Soft"}) {
    EXPECT_FALSE(library.Knows(n)) << "'" << n << "'";
    const TextureSet set = library.Make(n, kSize);
    EXPECT_EQ(set.name, n);
    EXPECT_TRUE(set.albedo.empty());
    EXPECT_TRUE(set.normal.empty());
  }
}

TEST(TextureRegistration, ARecipeIsKnownInTheLibraryItWasRegisteredIntoOnly) {
  TextureLibrary mine(16), other(16);
  mine.Register("Seed Test", SeedPaint, 1.0f);
  EXPECT_TRUE(mine.Knows("Seed Test"));
  EXPECT_EQ(mine.Names().back(), "Seed Test");
  EXPECT_FALSE(other.Knows("Seed Test")) << "recipes are per library, not shared";
  EXPECT_EQ(other.Get("Seed Test"), nullptr);
  EXPECT_TRUE(other.Make("Seed Test", 16).albedo.empty());

  // The recipe is handed the seed its name gives, and its height field becomes the normal map.
  const auto set = mine.Get("Seed Test");
  ASSERT_NE(set, nullptr);
  const uint32_t seed = Fnv("Seed Test") & 0xffffffu;
  const uint8_t* p = set->albedo.at(3, 5);
  EXPECT_EQ(p[0], (seed >> 16) & 255u);
  EXPECT_EQ(p[1], (seed >> 8) & 255u);
  EXPECT_EQ(p[2], seed & 255u);
  EXPECT_LT(set->normal.at(5, 5)[0], 120) << "a height rising along u tilts the normals back along -x";
}

TEST(TextureRegistration, ANameRegisteredAgainTakesTheNewRecipeAndForgetsTheOldTexture) {
  TextureLibrary library(16);
  library.Register("Seed Test", SeedPaint, 0.0f);
  const auto before = library.Get("Seed Test");
  library.Register("Seed Test", [](canvas::Canvas& c, uint32_t) {
    canvas::Fill(c, [](float, float) { return canvas::Texel{glm::vec3(0.0f)}; });
  }, 0.0f);
  const std::vector<std::string> names = library.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Seed Test"), 1);
  const auto after = library.Get("Seed Test");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->albedo.at(0, 0)[0], 0);
}

TEST(TextureSizes, UnusableSizesGiveEmptyImages) {
  // Beyond 4096 a side the request is a mistake: it would take gigabytes, so nothing is made.
  const TextureLibrary library;
  for (int size : {0, -1, -256, 4097, 1 << 20}) {
    const TextureSet set = library.Make("Checker", size);
    EXPECT_TRUE(set.albedo.empty()) << size;
    EXPECT_TRUE(set.normal.empty()) << size;
    EXPECT_TRUE(set.albedo.rgba.empty()) << size;
  }
}

TEST(TextureSizes, AnySideFromOnePixelUpIsMadeSquare) {
  const TextureLibrary library;
  for (const std::string& name : library.Names()) checks::ExpectSquareAtEverySize(library, name);
}

// ---- the same checks for each of the engine's own textures ----

class EngineTexture : public ::testing::TestWithParam<std::string> {
 protected:
  TextureSet Made() const { return TextureLibrary().Make(GetParam(), kSize); }
};

TEST_P(EngineTexture, HasAPatternTilesAndHasOutwardNormals) {
  const TextureSet set = Made();
  checks::ExpectPattern(set, GetParam() != "Checker");  // the particle and the cloud are white, shaped in alpha
  if (GetParam() != "Soft Particle") checks::ExpectTiles(set);  // a sprite, drawn once, not repeated
  checks::ExpectOutwardUnitNormals(set);
}

TEST_P(EngineTexture, IsTheSameBytesEveryTime) {
  const TextureSet first = Made();
  const TextureSet again = TextureLibrary().Make(GetParam(), kSize);
  EXPECT_EQ(first.name, again.name);
  EXPECT_TRUE(first.albedo.rgba == again.albedo.rgba);
  EXPECT_TRUE(first.normal.rgba == again.normal.rgba);
}

INSTANTIATE_TEST_SUITE_P(TextureLibrary, EngineTexture, ::testing::ValuesIn(TextureLibrary().Names()),
                         checks::CaseName);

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

TEST(TextureDetails, SoftParticleIsAWhiteDotFadingToNothingAtItsEdge) {
  const int size = 64;
  const TextureSet set = TextureLibrary().Make("Soft Particle", size);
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

// ---- the library ----

TEST(TextureCache, GetMakesATextureOnceAndSharesIt) {
  TextureLibrary library(32);
  const auto first = library.Get("Checker");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Checker");
  EXPECT_EQ(first->albedo.width, 32);
  EXPECT_EQ(first->normal.width, 32);
  EXPECT_TRUE(first->albedo.rgba == library.Make("Checker", 32).albedo.rgba);
  EXPECT_EQ(library.Get("Checker"), first);
  const auto other = library.Get("Cloud");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(library.Get("Checker"), first);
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
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = library.Get("Cloud"); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(got[0], nullptr);
  for (const auto& g : got) EXPECT_EQ(g, got[0]);
}

TEST(TextureCache, PrepareMakesEveryKnownNameOnceAndSkipsTheUnknown) {
  TextureLibrary library(16);
  for (int i = 0; i < 6; ++i) library.Register("Seed " + std::to_string(i), SeedPaint, 0.0f);
  const auto early = library.Get("Seed 0");
  library.Prepare({"Seed 0", "Seed 1", "Seed 2", "Plaid", "Seed 3", "Seed 4", "Seed 5", "Seed 2"});
  EXPECT_EQ(library.Get("Seed 0"), early) << "a texture already made is not made again";
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Seed " + std::to_string(i);
    const auto set = library.Get(name);
    ASSERT_NE(set, nullptr) << name;
    EXPECT_TRUE(set->albedo.rgba == library.Make(name, 16).albedo.rgba) << name;
  }
  EXPECT_EQ(library.Get("Plaid"), nullptr);
}

}  // namespace
}  // namespace render_test
