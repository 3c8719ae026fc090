// The end of a real match and the standings strip of a game of several players, bowled by the
// built-in player on the virtual clock: the game-over show and screens wait for the last table and
// banner and for the turn label to go, and the strip keeps every player's running total and the
// turn in sight while it may (never in single play, never over a pause-menu screen).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Signals.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "hud/InGameMenu.h"
#include "hud/StandingsStrip.h"
#include "match/AutoPlayer.h"
#include "match/BowlingScript.h"
#include "match/MatchFixture.h"
#include "scoring/ScoreCalc.h"

namespace {

class EndingTest : public match_test::MatchTest {
 protected:
  InGameMenu* hud() { return bowling() ? bowling()->inGameMenuScript.get() : nullptr; }
  StandingsStrip* strip() {
    InGameMenu* menu = hud();
    engine::Transform* t = menu ? menu->gameObject().transform().Find("StandingsStrip") : nullptr;
    return t ? t->gameObject().GetComponent<StandingsStrip>() : nullptr;
  }
  void AddAutoPlayer() { engine().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>(); }

  // What the screen showed when the end of the game went on to the show or the result screen.
  struct EndMoment {
    bool seen = false;
    bool bannerUp = true;
    bool turnLabelShown = true;
    bool tableMoving = true;
    float sinceGameOver = -1.0f;
  };
  EndMoment TakeEndMoment(float gameOverAt) {
    EndMoment m;
    m.seen = true;
    InGameMenu* menu = hud();
    if (!menu) return m;
    m.bannerUp = menu->BannerShowing();
    engine::Label* turn = menu->playerNameTurn.get();
    m.turnLabelShown = turn && turn->gameObject().activeInHierarchy() && !turn->text().empty();
    engine::GameObject* table = menu->scoreDisplay.get();
    m.tableMoving = table && engine().tweens().IsTweening(table);
    m.sinceGameOver = now() - gameOverAt;
    return m;
  }
  static int KnownFrames(const ScoreCalc::playerClass& p) {
    int sum = 0;
    for (int f = 0; f < 10; ++f)
      if (p.Scores[static_cast<std::size_t>(f)].scores != -1) sum += p.Scores[static_cast<std::size_t>(f)].scores;
    return sum;
  }
};

// The show (on a location that has one) or the result screen starts only once the last banner has
// shrunk, the last table has come to rest and the turn label has gone.
TEST_F(EndingTest, TheEndWaitsForTheLastTableAndBannerAndTakesTheTurnLabelAway) {
  struct Case {
    const char* name;
    ScoreCalc::PlayerMode mode;
    bool beach;  // the real location, with its fireworks show
  };
  const std::vector<Case> cases = {{"two players, no show", ScoreCalc::TwoPlayerMode, false},
                                   {"single player on the beach, with its show", ScoreCalc::SingleMode, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().random().Seed(11);
    manager().GetScoreCalc().SetPlayerMode(c.mode);
    if (c.mode == ScoreCalc::TwoPlayerMode) {
      manager().GetScoreCalc().SetPlayer1Name("Ann");
      manager().GetScoreCalc().SetPlayer2Name("Bob");
    }
    if (c.beach) {
      game_.Load("Bowling_beach");
    } else {
      LoadMatch();
    }
    AddAutoPlayer();
    float gameOverAt = -1.0f;
    EndMoment end;
    int listener = engine().signals().Subscribe([&](const std::string& name) {
      if (name == "game-over") gameOverAt = now();
      if ((name == "fireworks-started" || name == "result-shown") && !end.seen) end = TakeEndMoment(gameOverAt);
    });
    ASSERT_TRUE(RunUntil([&] { return end.seen; }, 1500.0f)) << "the game did not end";
    engine().signals().Unsubscribe(listener);
    ASSERT_GE(gameOverAt, 0.0f);
    EXPECT_FALSE(end.bannerUp) << "a banner was still up";
    EXPECT_FALSE(end.turnLabelShown) << "the turn label was still up";
    EXPECT_FALSE(end.tableMoving) << "the last table was still moving";
    EXPECT_GE(end.sinceGameOver, hud()->endGameHoldTime) << "the last table was not left in view";
    if (c.beach) {
      EXPECT_EQ(engine().signals().Count("fireworks-started"), 1);
      ASSERT_TRUE(RunUntil([&] { return engine().signals().Count("result-shown") > 0; }, 120.0f));
    }
    EXPECT_FALSE(strip()->Showing()) << "the strip outlived the game";
  }
}

// After every throw of a two-player game the strip shows each player's running total as the score
// calculator has it and marks the player at the lane; pause-menu screens hide it.
TEST_F(EndingTest, TheStripFollowsTheTotalsAndTheTurnInATwoPlayerGame) {
  engine().random().Seed(5);
  ScoreCalc& calc = manager().GetScoreCalc();
  calc.SetPlayerMode(ScoreCalc::TwoPlayerMode);
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  LoadMatch();
  game_.RunFrames(2);
  StandingsStrip* s = strip();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Showing());
  EXPECT_EQ(s->SeatCount(), 2);
  EXPECT_EQ(s->SeatName(0), "Ann");
  EXPECT_EQ(s->SeatName(1), "Bob");
  EXPECT_EQ(s->SeatTotal(0), "0");
  EXPECT_TRUE(s->SeatMarked(0));
  EXPECT_FALSE(s->SeatMarked(1));

  // A pause-menu screen covers the play view, strip included, until it closes.
  hud()->OnSettingButton();
  game_.RunFrames(1);
  EXPECT_FALSE(s->Showing());
  hud()->OnBackFromSettings();
  game_.RunFrames(1);
  EXPECT_TRUE(s->Showing());

  AddAutoPlayer();
  int throws = 0, checked = 0;
  std::vector<std::string> failures;
  bool marksFollowed[2] = {false, false};
  bool counted = false;
  int listener = engine().signals().Subscribe([&](const std::string& name) {
    if (name == "throw-counted") counted = true;
  });
  while (!calc.IsAllEnd() && throws < 60) {
    counted = false;
    if (!RunUntil([&] { return counted; }, 120.0f)) break;
    ++throws;
    game_.RunFrames(1);  // the strip reads the calculator after the frame
    if (!s->Showing()) continue;  // the last throw: the end of the game may already be under way
    ++checked;
    for (int i = 0; i < 2; ++i) {
      const ScoreCalc::PlayerRef p = i == 0 ? calc.GetPlayer1() : calc.GetPlayer2();
      if (s->SeatTotal(i) != std::to_string(KnownFrames(*p)))
        failures.push_back("throw " + std::to_string(throws) + " seat " + std::to_string(i) + ": " + s->SeatTotal(i));
    }
    const int turn = bowling()->currentPlayer == calc.GetPlayer1() ? 0 : 1;
    if (!s->SeatMarked(turn) || s->SeatMarked(1 - turn))
      failures.push_back("throw " + std::to_string(throws) + ": the mark is not on seat " + std::to_string(turn));
    marksFollowed[turn] = true;
  }
  engine().signals().Unsubscribe(listener);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(calc.IsAllEnd()) << "the game did not end";
  EXPECT_GE(checked, 20);
  EXPECT_TRUE(marksFollowed[0] && marksFollowed[1]) << "the mark never moved to the other player";

  // Until the end of the game goes on, the strip shows the final totals the table worked out.
  ASSERT_TRUE(RunUntil([&] { return engine().signals().Count("game-over") > 0; }, 30.0f));
  game_.RunFrames(1);
  if (s->Showing()) {
    EXPECT_EQ(s->SeatTotal(0), std::to_string(calc.GetPlayer1()->totalScore));
    EXPECT_EQ(s->SeatTotal(1), std::to_string(calc.GetPlayer2()->totalScore));
  }
  ASSERT_TRUE(RunUntil([&] { return engine().signals().Count("result-shown") > 0; }, 30.0f));
  EXPECT_FALSE(s->Showing());
}

TEST_F(EndingTest, TheStripStaysHiddenInSinglePlay) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  game_.RunFrames(2);
  StandingsStrip* s = strip();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Showing());
  AddAutoPlayer();
  int counted = 0;
  int listener = engine().signals().Subscribe([&](const std::string& name) { counted += name == "throw-counted"; });
  ASSERT_TRUE(RunUntil([&] { return counted >= 3; }, 120.0f));
  engine().signals().Unsubscribe(listener);
  game_.RunFrames(1);
  EXPECT_FALSE(s->Showing());
}

}  // namespace
