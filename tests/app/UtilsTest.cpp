// The static helpers: two-field preference keys, the safe-area offset in GUI units, and the match
// controller lookup by tag.

#include "app/Utils.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Constants.h"
#include "engine/platform/Screen.h"
#include "match/BowlingScript.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

struct FieldsCase {
  std::string first;
  char separator;
  std::string second;
  std::string joined;
};

TEST(UtilsFieldsTest, FormatJoinsWithOneSeparatorAndSplitGivesTheFieldsBack) {
  const FieldsCase cases[] = {
      {"Bowling_beach", Constants::ColonSeparator, std::string(Constants::Material), "Bowling_beach:Material"},
      {"Bowling_scific_big", ':', "Material", "Bowling_scific_big:Material"},
      {"", ':', "Material", ":Material"},
      {"Bowling_beach", ':', "", "Bowling_beach:"},
      {"a b", '|', "c d", "a b|c d"},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(c.joined);
    EXPECT_EQ(Utils::format2Fields(c.first, c.separator, c.second), c.joined);
    std::string first = "stale", second = "stale";
    Utils::split2Fields(c.joined, c.separator, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(UtilsFieldsTest, SplitTakesTheFirstTwoPiecesAndGivesAnEmptySecondWithoutSeparator) {
  struct SplitCase {
    std::string source;
    std::string first, second;
  };
  const SplitCase cases[] = {
      {"Bowling_beach", "Bowling_beach", ""},
      {"", "", ""},
      {":", "", ""},
      {"a:b:c", "a", "b"},
      {"a::c", "a", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE("'" + c.source + "'");
    std::string first = "stale", second = "stale";
    Utils::split2Fields(c.source, ':', first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(UtilsScreenTest, TopAdjustIsTheSafeAreaOffsetInUnitsOfThe1280HighGui) {
  struct ScreenCase {
    int width, height;
    float safeY;
    float expected;
  };
  const ScreenCase cases[] = {
      {1440, 2560, 100.0f, 50.0f},  // a phone with a notch area below
      {540, 960, 0.0f, 0.0f},       // safe area at the screen edge
      {720, 1280, 64.0f, 64.0f},    // one pixel is one GUI unit
      {1080, 1920, 90.0f, 60.0f},
  };
  TestGame game;
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " high, safe area at " + std::to_string(c.safeY));
    engine::Screen& screen = game.engine().screen();
    screen.Resize(c.width, c.height);
    screen.safeArea.y = c.safeY;
    screen.safeArea.height = static_cast<float>(c.height) - c.safeY;
    EXPECT_FLOAT_EQ(Utils::getTopAdjustGUI(), c.expected);
  }
}

struct LookupCase {
  const char* what;
  std::string scene;
  bool found;  // the controller on the object named "Controller"
};

// A controller with what it cannot load without: its ball and disk templates, its rack and its spot.
const std::string kController = R"("components": [{"type": "BowlingScript", "ballPrefab": "ball", "diskPrefab": "disk",
    "bowlingSetGroup": "Controller/Rack", "startObject": "Controller/Spot"}], "children": [{"name": "Rack"}, {"name": "Spot"}])";

TEST(UtilsLookupTest, TheMatchControllerIsFoundOnlyOnTheActiveObjectTaggedForIt) {
  const LookupCase cases[] = {
      {"tagged with the controller",
       R"({"objects": [{"name": "Lane"}, {"name": "Controller", "tag": "BowlingScript", )" + kController + "}]}", true},
      {"no controller", R"({"objects": [{"name": "Lane"}]})", false},
      {"tagged without the component", R"({"objects": [{"name": "Controller", "tag": "BowlingScript"}]})", false},
      {"the component untagged", R"({"objects": [{"name": "Controller", )" + kController + "}]}", false},
      {"tagged but inactive",
       R"({"objects": [{"name": "Controller", "tag": "BowlingScript", "active": false, )" + kController + "}]}", false},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game;
    game.WriteTemplate("ball", R"({"name": "Ball"})");
    game.WriteTemplate("disk", R"({"name": "Disk"})");
    game.WriteScene("Lane", c.scene);
    game.Load("Lane");
    BowlingScript* script = Utils::getBowlingScript();
    if (c.found) {
      ASSERT_NE(script, nullptr);
      EXPECT_EQ(script->gameObject().name(), "Controller");
      EXPECT_EQ(script->gameObject().tag(), std::string(App::Constants::BowlingScriptTag));
    } else {
      EXPECT_EQ(script, nullptr);
    }
  }
}

}  // namespace
