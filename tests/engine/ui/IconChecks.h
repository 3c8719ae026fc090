#pragma once
// What every icon must look like, whoever registered it: a white shape with soft edges that covers
// a fair part of its square and leaves the corners clear. Shared by the engine's icon tests and the
// game's.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/Image.h"
#include "engine/ui/Icons.h"

namespace icon_checks {

inline void ExpectWhiteSoftShape(const engine::Image& img) {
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

}  // namespace icon_checks
