// The game's icons: every name the interface uses is registered, each is a white shape with soft
// edges that leaves its corners clear, the arrows are mirror images and the star is a polygon a
// sprite draws as triangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Icons.h"
#include "engine/ui/Icons.h"

namespace content_test {
namespace {

engine::IconLibrary GameIcons() {
  engine::IconLibrary icons;
  content::RegisterGameIcons(icons);
  return icons;
}

const std::vector<std::string> kGameIcons = {"pause", "play",  "star", "arrow_left", "arrow_right", "close",
                                             "gear",  "sun",   "moon", "pin",        "ball",        "music",
                                             "sound", "share", "trophy"};

TEST(GameIcons, EveryIconTheInterfaceNamesIsRegistered) {
  const engine::IconLibrary icons = GameIcons();
  std::vector<std::string> want = {"check"};  // the engine's own stays
  want.insert(want.end(), kGameIcons.begin(), kGameIcons.end());
  EXPECT_EQ(icons.Names(), want);
}

class GameIcon : public ::testing::TestWithParam<std::string> {};

TEST_P(GameIcon, IsAWhiteShapeWithSoftEdgesThatLeavesMostOfTheCornersClear) {
  engine::Image img = GameIcons().Draw(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Content, GameIcon, ::testing::ValuesIn(kGameIcons),
                         [](const auto& info) { return info.param; });

TEST(GameIcons, TheArrowsAreMirrorImagesAndOnlyTheStarIsAPolygon) {
  const engine::IconLibrary icons = GameIcons();
  engine::Image left = icons.Draw("arrow_left", 32), right = icons.Draw("arrow_right", 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(left.at(x, y)[3], right.at(31 - x, y)[3]) << "not mirror images";
  std::vector<glm::vec2> outline;
  glm::vec2 centre;
  for (const std::string& name : kGameIcons) EXPECT_EQ(icons.Polygon(name, outline, centre), name == "star") << name;
  ASSERT_TRUE(icons.Polygon("star", outline, centre));
  EXPECT_EQ(outline.size(), 10u);
}

}  // namespace
}  // namespace content_test
