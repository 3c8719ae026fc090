// Counting the pins early: a tap once everything on the deck is at rest, or the quick count setting
// without a tap, take the result at once instead of waiting out the count-down; neither changes it.
// After such a count the next ball comes sooner, with the same scores and the same order of events.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Signals.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "hud/PintCountScript.h"
#include "hud/StrikeSpareScript.h"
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

// Several frames of scripted throws under each rule on the same seed: a second ball and a new rack
// come sooner after an early count, the count-down's timeline stays as it was, and every throw
// leaves the same pins, the same score and the same events in the same order.
TEST_F(TapToCountTest, QuickWaitsBringTheNextBallSoonerWithTheSameGame) {
  enum Rule { kCountDown, kTap, kQuick };
  struct Played {
    std::vector<std::string> events;        // every signal, in order
    std::vector<std::vector<int>> throws;   // per throw: the standing pins, Count, the total so far
    std::vector<float> secondBall, newRack; // seconds from a count to the next ball on the spot
    std::vector<float> built, settled;      // seconds from a count that cleared the rack to the new
                                            // rack's build and to its trails going off
    int bannerOverlaps = 0;                 // new-rack balls that came while a result banner was up
                                            // where the new frame's banner pops up
    int tableMoving = 0;                    // balls that came before the table had arrived
  };
  // An open frame, a spare and two strikes (the second with its "Double"): second balls and new
  // racks after each kind of result.
  const std::vector<std::pair<float, float>> throws = {{90.0f, 2500.0f}, {90.0f, 3000.0f}, {89.0f, 2800.0f},
                                                       {91.0f, 2800.0f}, {90.5f, 2600.0f}, {89.5f, 2400.0f}};
  auto resultBannerUp = [this] {
    InGameMenu* hud = bowling()->inGameMenuScript.get();
    const PopUp* banners[] = {hud->pinCountScript.get(), hud->strikeScript.get(), hud->spareScript.get()};
    for (const PopUp* b : banners)
      if (b && b->IsShowing()) return true;
    return false;
  };
  auto play = [&](Rule rule, Played& out) {
    const int listener = engine().signals().Subscribe([&out](const std::string& name) { out.events.push_back(name); });
    engine().random().Seed(17);
    StartSingle(rule == kQuick);
    float countedAt = -1.0f;
    bool clearedRack = false, building = false, moving = false, watchSettle = false, tableIn = false;
    auto tableShown = [this] {
      InGameMenu* hud = bowling()->inGameMenuScript.get();
      return !hud->scoreDisplay || hud->scoreDisplay->transform().position() == hud->scoreDisplayShowPos;
    };
    for (size_t i = 0; i < throws.size(); ++i) {
      SCOPED_TRACE("rule " + std::to_string(rule) + " throw " + std::to_string(i));
      // Up to the next ball, watching the new rack come in.
      while (!BallWaiting() && now() < countedAt + 30.0f) {
        game_.RunFrames(1);
        tableIn = tableIn || tableShown();
        if (!clearedRack) continue;
        if (building && !rack()->isNewFrame) {
          out.built.push_back(now() - countedAt);
          watchSettle = true;
        }
        building = rack()->isNewFrame;
        moving = rack()->start_movePinsToDest;
      }
      ASSERT_TRUE(BallWaiting());
      if (countedAt >= 0.0f) {
        (clearedRack ? out.newRack : out.secondBall).push_back(now() - countedAt);
        if (clearedRack && resultBannerUp()) ++out.bannerOverlaps;
        if (!tableIn) ++out.tableMoving;
      }
      Throw(throws[i].first, throws[i].second);
      const float thrown = now();
      const int before = Counted();
      while (Counted() == before && now() < thrown + 20.0f) {
        if (watchSettle && moving && !rack()->start_movePinsToDest) {
          out.settled.push_back(now() - countedAt);
          watchSettle = false;
        }
        moving = rack()->start_movePinsToDest;
        if (rule == kTap && rack()->ArePinsAtRest())
          Tap();
        else
          game_.RunFrames(1);
      }
      ASSERT_EQ(Counted(), before + 1);
      countedAt = now();
      tableIn = false;
      clearedRack = bowling()->m_isNewFrame;
      building = clearedRack;
      std::vector<int> result(10);
      rack()->GetPinsExist(result.data());
      result.insert(result.end(), {rack()->Count, bowling()->currentPlayer->totalScore});
      out.throws.push_back(result);
    }
    engine().signals().Unsubscribe(listener);
  };

  Played countDown;
  play(kCountDown, countDown);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(countDown.secondBall.size(), 2u) << "the throws must leave pins for a second ball";
  ASSERT_GE(countDown.newRack.size(), 2u);
  ASSERT_EQ(countDown.built.size(), countDown.newRack.size());
  ASSERT_GE(countDown.settled.size(), 2u);
  // The count-down's timeline: the table slides in for 1.4 s and the ball follows 2 s later; a new
  // rack is built 2 s after the count, glides for 2 s, and its trails go off a second later.
  for (float t : countDown.secondBall) EXPECT_NEAR(t, 3.4f, 0.05f);
  for (float t : countDown.newRack) EXPECT_NEAR(t, 4.0f, 0.05f);
  for (float t : countDown.built) EXPECT_NEAR(t, 2.0f, 0.05f);
  for (float t : countDown.settled) EXPECT_NEAR(t, 5.0f, 0.05f);
  EXPECT_EQ(countDown.bannerOverlaps, 0);
  EXPECT_EQ(countDown.tableMoving, 0);

  for (Rule rule : {kTap, kQuick}) {
    SCOPED_TRACE(rule == kTap ? "tap-to-count" : "quick count");
    Played quick;
    play(rule, quick);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(quick.throws, countDown.throws) << "the same pins stand and the same score after every throw";
    EXPECT_EQ(quick.events, countDown.events) << "the same events in the same order";
    ASSERT_EQ(quick.secondBall.size(), countDown.secondBall.size());
    ASSERT_EQ(quick.newRack.size(), countDown.newRack.size());
    ASSERT_EQ(quick.built.size(), quick.newRack.size());
    // The table's quicker slide (0.7 s) and a quarter-second wait; a rack built 0.6 s after the
    // count, on its spots 0.9 s later, trails off half a second after that.
    for (float t : quick.secondBall) EXPECT_NEAR(t, 0.95f, 0.05f);
    for (float t : quick.newRack) EXPECT_NEAR(t, 1.5f, 0.05f);
    for (float t : quick.built) EXPECT_NEAR(t, 0.6f, 0.05f);
    for (float t : quick.settled) EXPECT_NEAR(t, 2.0f, 0.05f);
    // Still a result to see: the table has arrived and the result banner has gone before the ball
    // (and a new frame's banner) comes.
    EXPECT_EQ(quick.bannerOverlaps, 0);
    EXPECT_EQ(quick.tableMoving, 0);
  }
}

}  // namespace
}  // namespace match_test
