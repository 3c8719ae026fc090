// The game's icons: every name the interface uses is registered, each is a white shape with soft
// edges that leaves its corners clear, the arrows are mirror images and the star is a polygon a
// sprite draws as triangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Icons.h"
#include "engine/ui/Icons.h"
#include "engine/ui/IconChecks.h"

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
  icon_checks::ExpectWhiteSoftShape(img);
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
