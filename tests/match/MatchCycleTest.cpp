// The throw cycle on the real match template: when balls come, when pins are counted, what a
// split, a pause or a lower floor do to the timing, and how a game ends.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/ui/Label.h"
#include "hud/InGameMenu.h"
#include "match/MatchFixture.h"
#include "scoring/RackCount.h"
#include "scoring/ScoreTableFill.h"

namespace match_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MatchCycleTest : public MatchTest {
 protected:
  /// Game time of the next "throw-counted" signal, running frames until it comes.
  std::optional<float> TimeOfNextCount(float within = 30.0f) {
    int before = engine().signals().Count("throw-counted");
    if (!RunUntil([&] { return engine().signals().Count("throw-counted") > before; }, within)) return std::nullopt;
    return now();
  }
};

TEST_F(MatchCycleTest, FirstBallComesTwoSecondsAfterTheRackMovesIn) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  ASSERT_TRUE(RunUntil([this] { return rack() && rack()->start_movePinsToDest; }, 10.0f));
  float moved = now();
  EXPECT_NEAR(moved, 3.0f, 3 * kFrame);  // first rack 1 s after start, built 2 s later
  EXPECT_FALSE(BallWaiting());
  WaitForBall();
  EXPECT_NEAR(now() - moved, 2.0f, 3 * kFrame);
  EXPECT_FALSE(bowling()->m_isNewFrame);  // no frame prompt before the first ball
  EXPECT_EQ(engine().signals().Count("ball-ready"), 1);
}

TEST_F(MatchCycleTest, AGutterBallLeavesTheRackStandingForTheSameRackAndPlayer) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  WaitForBall();
  auto player = bowling()->currentPlayer;
  Throw(80.0f);  // clamped to 84: the steepest the lane allows, straight into the gutter
  EXPECT_NEAR(bowling()->angle, 84.0f, 1e-3f);
  ASSERT_TRUE(TimeOfNextCount());
  EXPECT_EQ(rack()->Count, 10);
  EXPECT_FALSE(player->needNewFrame);
  EXPECT_FALSE(player->isFirstBall);
  EXPECT_FALSE(rack()->isNewFrame);  // the rack is not renewed
  WaitForBall();
  EXPECT_EQ(bowling()->currentPlayer, player);
  EXPECT_EQ(player->frameNumber, 0);
  // The pins were set back on their spots, upright.
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* pin = rack()->PinRefs[i].get();
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->activeInHierarchy());
    glm::vec3 d = pin->transform().position() - rack()->Pins[i].loc;
    EXPECT_LT(glm::length(d), 1e-3f) << "pin " << i + 1;
  }
}

TEST_F(MatchCycleTest, PinsAreCountedSixSecondsAfterTheCountDownLastStarted) {
  struct Case {
    const char* what;
    int cameraMode;
    bool split;
    bool pause;
  };
  for (const Case& c : {Case{"static camera: the ball's end restarts the count", Manager::Static, false, false},
                        Case{"follow camera: counted 6 s after it stops", Manager::Follow, false, false},
                        Case{"split: 8 s after the split", Manager::Static, true, false},
                        Case{"pause while settling delays nothing", Manager::Static, false, true}}) {
    SCOPED_TRACE(c.what);
    manager().SetDestCameraMode(c.cameraMode);
    manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
    LoadMatch();
    WaitForBall();
    if (c.split) bowling()->setAllowSplitBall(true);
    Throw(90.0f, 2500.0f);
    ASSERT_TRUE(bowling()->hasThrow);
    float thrown = now() - kFrame;  // the release was applied one frame back
    std::optional<float> mark;      // the follow camera's stop, or the split
    int before = engine().signals().Count("throw-counted");
    bool paused = false;
    while (engine().signals().Count("throw-counted") == before && now() < thrown + 30.0f) {
      game_.RunFrames(1);
      if (c.pause && !paused && now() > thrown + 1.0f) {
        bowling()->Pause(true);
        paused = true;
      }
      if (!mark && c.cameraMode == Manager::Follow && bowling()->startTimeCountDestCam && bowling()->isBallExist)
        mark = now();
      if (!mark && c.split && bowling()->doneSplitBall) mark = now();
    }
    ASSERT_GT(engine().signals().Count("throw-counted"), before);
    float counted = now();
    if (c.cameraMode == Manager::Follow) {
      ASSERT_TRUE(mark) << "the follow camera never reached its stop";
      EXPECT_NEAR(counted - *mark, 6.0f, 3 * kFrame);
      EXPECT_LT(counted - thrown, 11.0f);
    } else if (c.split) {
      ASSERT_TRUE(mark) << "no split";
      EXPECT_NEAR(counted - *mark, 8.0f, 3 * kFrame);
      EXPECT_EQ(bowling()->m_allowSplitBall, false);
    } else {
      EXPECT_NEAR(counted - thrown, 11.0f, 3 * kFrame);
    }
    if (paused) bowling()->Pause(false);
  }
}

TEST_F(MatchCycleTest, ALowerFloorHoldsThePlayUntilItArrives) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch(R"("hasLowerFloor": true)",
            R"({"name": "LowerFloor", "components": [{"type": "MoveLowerFloorScript", "player": "Match/Controller",
                "waitBeforeMove": 6, "moveTime": 2, "toLoc": [0, -3, 0]}]})");
  // The rack comes and asks for a ball at 3 s, but nothing is placed until the floor is down at 8 s.
  EXPECT_FALSE(RunUntil([this] { return BallWaiting(); }, 7.8f));
  EXPECT_FALSE(bowling()->hasMoveLowerFloor);
  WaitForBall(1.0f);
  EXPECT_TRUE(bowling()->hasMoveLowerFloor);
  EXPECT_NEAR(now(), 8.0f, 0.1f);
}

TEST_F(MatchCycleTest, MultiPlayerWaitsForTapToPlayBeforeTheFirstBall) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::TwoPlayerMode);
  LoadMatch();
  EXPECT_FALSE(RunUntil([this] { return BallWaiting(); }, 10.0f));
  bowling()->inGameMenuScript->OnTapToPlay();
  WaitForBall(2.0f);
  EXPECT_EQ(bowling()->currentPlayer, manager().GetScoreCalc().GetPlayer1());
}

TEST_F(MatchCycleTest, EachBowlerThrowsTheTenthFramesFillBallsBeforeTheTurnPasses) {
  // Two players' games handed to the controller ball by ball, as the rack would count them: nine
  // empty frames each, then a strike-out for Ann and a spare with its fill ball for Bob.
  const std::vector<int> ann = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 7};
  const std::vector<int> bob = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 5};
  ScoreCalc& calc = manager().GetScoreCalc();
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  calc.SetPlayerMode(ScoreCalc::TwoPlayerMode);
  LoadMatch();
  ASSERT_TRUE(RunUntil([this] { return rack() && rack()->start_movePinsToDest; }, 10.0f));
  engine::Label* turnLabel = bowling()->inGameMenuScript->playerNameTurn.get();
  ASSERT_TRUE(turnLabel);

  std::map<std::string, std::vector<int>> left = {{"Ann", scoring_test::PinsLeftAfterEachBall(ann)},
                                                  {"Bob", scoring_test::PinsLeftAfterEachBall(bob)}};
  std::map<std::string, size_t> thrown;
  std::vector<std::string> tenth;  // who throws each ball of the tenth frames, fill balls included
  for (int ball = 0; !calc.IsAllEnd(); ++ball) {
    ASSERT_LT(ball, 50) << "the match never ends";
    ScoreCalc::PlayerRef p = bowling()->currentPlayer;
    ASSERT_TRUE(p);
    ASSERT_LT(thrown[p->playerName], left[p->playerName].size()) << p->playerName << " throws more than the game";
    if (p->frameNumber >= 9) tenth.push_back(p->playerName);
    rack()->Count = left[p->playerName][thrown[p->playerName]++];
    bowling()->RefreshResult();
    bowling()->PrepareNextPlayer();  // what the HUD calls once the table has arrived
    if (!calc.IsAllEnd()) {
      EXPECT_EQ(turnLabel->text(), bowling()->currentPlayer->playerName) << "ball " << ball;
    }
    game_.RunSeconds(0.2f);
  }
  EXPECT_EQ(tenth, (std::vector<std::string>{"Ann", "Ann", "Ann", "Bob", "Bob", "Bob"}));
  EXPECT_EQ(thrown["Ann"], ann.size());
  EXPECT_EQ(thrown["Bob"], bob.size());
  // The scores are those of the same balls in any order.
  EXPECT_EQ(FillScoreCells(calc, *calc.GetPlayer1())["total_10"], "27");
  EXPECT_EQ(FillScoreCells(calc, *calc.GetPlayer2())["total_10"], "15");
}

TEST_F(MatchCycleTest, AMissingLimitLineOrLaunchAreaIsReported) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  LoadMatch(R"("ControlLimitLine": null, "launchBase": null)");
  engine::Log::RemoveSink(sink);
  auto has = [&](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }) != lines.end();
  };
  EXPECT_TRUE(has("********** ERROR - missing LimitLine setup in player "));
  EXPECT_TRUE(has("********** ERROR - missing StartLine setup in player"));
}

TEST_F(MatchCycleTest, AMatchWithoutItsRackBallsOrLaunchSpotFailsToLoadNamingFileObjectAndField) {
  // The shared template itself without a ball: the message names the template's file.
  const auto matchFile = game_.assets().path() / "templates/match.json";
  const std::string original = game_.assets().Read("templates/match.json");
  nlohmann::json match = nlohmann::json::parse(original);
  for (auto& child : match["children"])
    if (child["name"] == "Controller")
      for (auto& c : child["components"])
        if (c["type"] == "BowlingScript") c["ballPrefab"] = nullptr;
  game_.assets().Write("templates/match.json", match.dump(1));
  game_.WriteScene("TestMatch", R"({"objects": [{"template": "match", "name": "Match"}]})");
  auto err = engine().scenes().LoadNow("TestMatch");
  ASSERT_TRUE(err.has_value()) << "a match without a ball template loaded";
  EXPECT_NE(err->find(matchFile.string() + ": object 'Match/Controller': component BowlingScript, field 'ballPrefab' is required"),
            std::string::npos)
      << *err;
  game_.assets().Write("templates/match.json", original);

  // A location that clears one of them.
  for (const char* field : {"ballPrefab", "diskPrefab", "bowlingSetGroup", "startObject"}) {
    SCOPED_TRACE(field);
    game_.WriteScene("TestMatch", std::string(R"({"objects": [{"template": "match", "name": "Match",
        "overrides": {"Controller": {"BowlingScript": {")") + field + R"(": null}}}}]})");
    auto cleared = engine().scenes().LoadNow("TestMatch");
    ASSERT_TRUE(cleared.has_value()) << "loaded without it";
    EXPECT_NE(cleared->find("scenes/TestMatch.json: object 'Match/Controller': component BowlingScript, field '" +
                            std::string(field) + "' is required"),
              std::string::npos)
        << *cleared;
  }
  LoadMatch();
  EXPECT_NE(bowling(), nullptr) << "the whole template still loads";
}

}  // namespace
}  // namespace match_test
