// Counting the pins early: a tap once everything on the deck is at rest, or the quick count setting
// without a tap, take the result at once instead of waiting out the count-down; neither changes it.

#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Signals.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

class TapToCountTest : public MatchTest {
 protected:
  int Counted() { return engine().signals().Count("throw-counted"); }
  /// A short tap in the middle of the lane, away from the HUD's buttons.
  void Tap() {
    const glm::vec2 at(static_cast<float>(engine().screen().width) * 0.5f,
                       static_cast<float>(engine().screen().height) * 0.45f);
    engine().input().PushPress(at);
    game_.RunFrames(1);
    engine().input().PushRelease(at);
    game_.RunFrames(1);
  }
  void StartSingle(bool quick) {
    manager().SetQuickCount(quick);
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
  }
};

TEST_F(TapToCountTest, ATapBeforeThePinsRestDoesNothingAndATapAfterCountsAtOnce) {
  StartSingle(false);
  Throw(90.0f, 2500.0f);
  const float thrown = now();
  ASSERT_TRUE(RunUntil([this] { return rack()->isStartCountingTime; }, 10.0f));
  // The ball is still on its way: a tap now is ignored, and so is one while the pins still fly.
  ASSERT_FALSE(rack()->ArePinsAtRest());
  Tap();
  EXPECT_EQ(Counted(), 0);
  ASSERT_TRUE(RunUntil([this] { return bowling()->ball() && bowling()->ball()->transform().position().z < -47.0f; },
                       10.0f));
  ASSERT_FALSE(rack()->ArePinsAtRest());
  Tap();
  EXPECT_EQ(Counted(), 0);
  EXPECT_TRUE(rack()->isStartCountingTime);

  ASSERT_TRUE(RunUntil([this] { return rack()->ArePinsAtRest(); }, 15.0f));
  const float rested = now();
  EXPECT_EQ(Counted(), 0) << "without the setting nothing counts by itself";
  Tap();
  EXPECT_EQ(Counted(), 1) << "the tap counts at once";
  EXPECT_LT(rested - thrown, 6.0f);
  EXPECT_LT(rack()->Count, 10) << "a straight ball knocks pins down";
  // The next ball follows as after any count.
  WaitForBall();
  EXPECT_EQ(Counted(), 1);
}

TEST_F(TapToCountTest, APressOnAHudWidgetDoesNotCount) {
  StartSingle(false);
  Throw(90.0f, 2500.0f);
  ASSERT_TRUE(RunUntil([this] { return rack()->ArePinsAtRest(); }, 15.0f));
  // The HUD keeps its buttons hidden while the pins settle; show one to press on.
  bowling()->inGameMenuScript->showPauseButton(true);
  game_.RunFrames(1);
  std::optional<glm::vec2> onWidget;
  const auto roots = engine().scene().FindObjectsOfType<engine::UiRoot>();
  for (int y = 10; y < engine().screen().height && !onWidget; y += 10)
    for (int x = 10; x < engine().screen().width && !onWidget; x += 10)
      for (engine::UiRoot* root : roots)
        if (root->WidgetAt(glm::vec2(x, y))) onWidget = glm::vec2(x, y);
  ASSERT_TRUE(onWidget) << "no HUD widget on the screen while the pins settle";
  // Pressed and let go off the widget, so it is no click: only the press could have counted.
  engine().input().PushPress(*onWidget);
  game_.RunFrames(1);
  EXPECT_EQ(Counted(), 0) << "a press on the HUD is not a tap on the lane";
  engine().input().PushRelease(glm::vec2(-100.0f, -100.0f));
  game_.RunFrames(1);
  EXPECT_EQ(Counted(), 0);
  Tap();
  EXPECT_EQ(Counted(), 1);
}

TEST_F(TapToCountTest, QuickCountCountsAsSoonAsThePinsRestWithoutATap) {
  StartSingle(true);
  Throw(84.0f, 2500.0f);  // into the gutter: nothing moves on the deck at all
  const float thrown = now();
  ASSERT_TRUE(RunUntil([this] { return Counted() > 0; }, 15.0f));
  EXPECT_LT(now() - thrown, 6.0f) << "the gutter ball is counted long before the count-down ends";
  EXPECT_EQ(rack()->Count, 10);
}

// The same throw from the same rack, counted at the count-down's end, on a tap as soon as tapping
// counts, and by the quick count: the same pins stand and the same pins are scored. (Later balls
// are thrown at other moments of the physics step and so are other throws.)
TEST_F(TapToCountTest, EarlyCountsGiveTheSameResultAsTheCountDown) {
  struct Case {
    uint32_t seed;
    float angle, speed;
  };
  enum Rule { kCountDown, kTap, kQuick };
  for (const Case& c : {Case{3, 90.0f, 2500.0f}, Case{5, 92.0f, 2200.0f}, Case{7, 87.0f, 3000.0f},
                        Case{11, 94.0f, 1800.0f}, Case{13, 89.0f, 1500.0f}}) {
    std::vector<std::vector<int>> results;
    for (Rule rule : {kCountDown, kTap, kQuick}) {
      SCOPED_TRACE("seed " + std::to_string(c.seed) + " rule " + std::to_string(rule));
      engine().random().Seed(c.seed);
      StartSingle(rule == kQuick);
      Throw(c.angle, c.speed);
      const float thrown = now();
      const int before = Counted();
      while (Counted() == before && now() < thrown + 20.0f) {
        if (rule == kTap && rack()->ArePinsAtRest())
          Tap();
        else
          game_.RunFrames(1);
      }
      ASSERT_EQ(Counted(), before + 1);
      const auto& frame = bowling()->currentPlayer->Scores[0];
      std::vector<int> result(10);
      rack()->GetPinsExist(result.data());
      result.insert(result.end(), {rack()->Count, frame.firstBall, frame.isStrike ? 1 : 0});
      results.push_back(result);
    }
    EXPECT_EQ(results[1], results[0]) << "seed " << c.seed << ": tap-to-count";
    EXPECT_EQ(results[2], results[0]) << "seed " << c.seed << ": quick count";
  }
}

}  // namespace
}  // namespace match_test
