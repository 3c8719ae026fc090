#pragma once
// Checks a procedural texture must pass, whoever registered it: a real pattern, no seam where it
// repeats, and normals that point out of the surface. Shared by the engine's texture tests and the
// game's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/TextureLibrary.h"

namespace texture_checks {

using engine::Image;
using engine::TextureSet;

// Mean absolute difference over all four channels between pixel columns a and b.
inline double ColumnDiff(const Image& img, int a, int b) {
  double sum = 0.0;
  for (int y = 0; y < img.height; ++y)
    for (int c = 0; c < 4; ++c) sum += std::abs(int(img.at(a, y)[c]) - int(img.at(b, y)[c]));
  return sum / (img.height * 4.0);
}

inline double RowDiff(const Image& img, int a, int b) {
  double sum = 0.0;
  for (int x = 0; x < img.width; ++x)
    for (int c = 0; c < 4; ++c) sum += std::abs(int(img.at(x, a)[c]) - int(img.at(x, b)[c]));
  return sum / (img.width * 4.0);
}

struct Seam {
  double across;   // between the last and the first column (or row)
  double typical;  // mean between neighbouring columns (or rows) inside the image
};

inline Seam ColumnSeam(const Image& img) {
  double sum = 0.0;
  for (int x = 0; x + 1 < img.width; ++x) sum += ColumnDiff(img, x, x + 1);
  return {ColumnDiff(img, img.width - 1, 0), sum / (img.width - 1)};
}

inline Seam RowSeam(const Image& img) {
  double sum = 0.0;
  for (int y = 0; y + 1 < img.height; ++y) sum += RowDiff(img, y, y + 1);
  return {RowDiff(img, img.height - 1, 0), sum / (img.height - 1)};
}

// A tiling texture changes across its wrap no more than it does between ordinary neighbours; a
// texture that does not wrap jumps there by many times that.
inline void ExpectSeamless(const Seam& s, const std::string& what) {
  EXPECT_LE(s.across, 2.5 * s.typical + 1.0) << what << ": across the wrap " << s.across << ", neighbours "
                                             << s.typical;
}

inline double StdDev(const Image& img, int channel) {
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

inline double Luma(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

inline double LumaStdDev(const Image& img) {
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

// A texture with a pattern: in the alpha for those drawn white (`patternInAlpha`), else in the colour
// of an opaque image.
inline void ExpectPattern(const TextureSet& set, bool patternInAlpha) {
  ASSERT_FALSE(set.albedo.empty()) << set.name;
  if (patternInAlpha) {
    EXPECT_GT(StdDev(set.albedo, 3), 10.0) << set.name;
  } else {
    EXPECT_GT(LumaStdDev(set.albedo), 1.0) << set.name;
    EXPECT_EQ(StdDev(set.albedo, 3), 0.0) << set.name << ": an opaque material has holes in it";
    EXPECT_EQ(set.albedo.at(0, 0)[3], 255) << set.name;
  }
}

inline void ExpectTiles(const TextureSet& set) {
  ASSERT_FALSE(set.albedo.empty()) << set.name;
  ExpectSeamless(ColumnSeam(set.albedo), set.name + " colour, left and right edges");
  ExpectSeamless(RowSeam(set.albedo), set.name + " colour, top and bottom edges");
  ExpectSeamless(ColumnSeam(set.normal), set.name + " normals, left and right edges");
  ExpectSeamless(RowSeam(set.normal), set.name + " normals, top and bottom edges");
}

inline void ExpectOutwardUnitNormals(const TextureSet& set) {
  const Image& n = set.normal;
  ASSERT_FALSE(n.empty()) << set.name;
  for (int y = 0; y < n.height; ++y) {
    for (int x = 0; x < n.width; ++x) {
      const uint8_t* p = n.at(x, y);
      const double nx = p[0] / 127.5 - 1.0, ny = p[1] / 127.5 - 1.0, nz = p[2] / 127.5 - 1.0;
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      ASSERT_NEAR(len, 1.0, 0.03) << set.name << " at " << x << "," << y;
      ASSERT_GT(nz, 0.0) << set.name << " at " << x << "," << y;
      ASSERT_EQ(p[3], 255);
    }
  }
}

// Every name makes square images of any side from one pixel up.
inline void ExpectSquareAtEverySize(const engine::TextureLibrary& library, const std::string& name) {
  for (int size : {1, 2, 16, 17, 100}) {
    const TextureSet set = library.Make(name, size);
    ASSERT_EQ(set.albedo.width, size) << name;
    ASSERT_EQ(set.albedo.height, size) << name;
    ASSERT_EQ(set.albedo.rgba.size(), size_t(size) * size * 4) << name;
    ASSERT_EQ(set.normal.width, size) << name;
    ASSERT_EQ(set.normal.height, size) << name;
    ASSERT_EQ(set.normal.rgba.size(), size_t(size) * size * 4) << name;
  }
}

// A test case's name from a texture's: its letters and digits.
inline std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string s;
  for (char c : info.param)
    if (std::isalnum(static_cast<unsigned char>(c))) s += c;
  return s;
}

}  // namespace texture_checks
