// The end of a single-player game on the real beach: the game is reported to the beach leaderboard,
// its strikes earn their achievement, and its total becomes the beach's best under its own key.

#include <string>

#include "app/MyGameServicesScript.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Signals.h"
#include "engine/platform/PreferenceStore.h"
#include "match/AutoPlayer.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

class GameResultTest : public MatchTest {};

TEST_F(GameResultTest, AFinishedBeachGameLeavesItsBestAndALeaderboardRow) {
  engine().random().Seed(7);
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  game_.Load("Bowling_beach");
  engine::GameObject* playerObj = engine().CreateObject("AutoPlayer");
  playerObj->AddComponent<AutoPlayer>();
  int resultShown = 0;
  int listener = engine().signals().Subscribe([&](const std::string& name) { resultShown += name == "result-shown"; });
  engine::LogCapture log;
  bool ended = RunUntil([&] { return resultShown > 0; }, 900.0f);
  engine().signals().Unsubscribe(listener);
  ASSERT_TRUE(ended) << "the game got stuck";

  auto p = manager().GetScoreCalc().GetPlayer1();
  ASSERT_TRUE(p);
  const int total = p->totalScore;
  ASSERT_GT(total, 0);
  EXPECT_EQ(manager().bowling_beach_highest_score, total);
  EXPECT_EQ(engine().prefs().GetInt("Bowling_beach_highest_score"), total);
  std::string prefs = game_.data().Read("prefs.json");
  EXPECT_NE(prefs.find("\"Bowling_beach_highest_score\": " + std::to_string(total)), std::string::npos) << prefs;

  auto top = MyGameServicesScript::Instance().TopScores("Beach Location");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, total);
  EXPECT_EQ(top[0].player, p->playerName);
  EXPECT_TRUE(log.Has("Alert - Reported score " + std::to_string(total) + " to leaderboard \"Beach Location\"."));
  std::string earned = Manager::AchievementFor(p->totalStrike);
  for (const auto& a : MyGameServicesScript::Instance().Achievements()) EXPECT_EQ(a.unlocked, a.name == earned) << a.name;
}

}  // namespace
}  // namespace match_test
