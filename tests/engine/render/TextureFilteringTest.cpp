// How a slanted surface's textures are filtered: real anisotropy where the driver has it and it is
// cheap, finer levels of detail where it is missing or costly, nothing for a draw that asks for none.

#include "engine/render/TextureFiltering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace render_test {
namespace {

using engine::SlantFilter;

TEST(TextureFiltering, AnisotropyIsCoreFromFourSixAndAnExtensionBefore) {
  struct Case {
    int major, minor;
    std::vector<std::string> extensions;
    bool has;
  } cases[] = {
      {3, 3, {}, false},
      {4, 5, {"GL_ARB_texture_gather", "GL_EXT_texture_filter_anisotropic_x"}, false},
      {3, 3, {"GL_ARB_texture_gather", "GL_EXT_texture_filter_anisotropic"}, true},
      {4, 5, {"GL_ARB_texture_filter_anisotropic"}, true},
      {4, 6, {}, true},
      {5, 0, {}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::HasAnisotropicFiltering(c.major, c.minor, c.extensions), c.has) << c.major << "." << c.minor;
  EXPECT_TRUE(engine::IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(engine::IsSoftwareRasteriser("Google SwiftShader"));
  EXPECT_FALSE(engine::IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
}

TEST(TextureFiltering, ADrawGetsWhatTheDriverCanGiveAndFallsBackToFinerLevelsWithoutIt) {
  const float nan = std::nanf("");
  struct Case {
    float requested, driverMax;
    bool costly;
    SlantFilter filter;
  } cases[] = {
      {1.0f, 16.0f, false, {}},             // asks for none
      {0.0f, 16.0f, false, {}},
      {nan, 16.0f, false, {}},
      {-8.0f, 16.0f, true, {}},
      {8.0f, 16.0f, false, {8.0f, 0.0f}},   // a real graphics card
      {64.0f, 16.0f, false, {16.0f, 0.0f}}, // capped at the driver's largest
      {64.0f, 32.0f, false, {16.0f, 0.0f}}, // and at 16
      {8.0f, 4.0f, false, {4.0f, 0.0f}},
      {8.0f, 1.0f, false, {1.0f, -0.5f}},   // no anisotropy: half a level finer
      {8.0f, nan, false, {1.0f, -0.5f}},
      {8.0f, 0.0f, false, {1.0f, -0.5f}},
      {2.0f, 1.0f, false, {1.0f, -0.5f}},
      {16.0f, 16.0f, true, {1.0f, -0.5f}},  // a software rasteriser
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requested) + " of " + std::to_string(c.driverMax) + (c.costly ? ", costly" : ""));
    const SlantFilter f = engine::SlantFilterFor(c.requested, c.driverMax, c.costly);
    EXPECT_EQ(f.anisotropy, c.filter.anisotropy);
    EXPECT_EQ(f.lodBias, c.filter.lodBias);
  }
}

}  // namespace
}  // namespace render_test
