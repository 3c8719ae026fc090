// The whole game as a player goes through it, with a finger and the back key only: start-up, the
// main menu, the game-mode window with typed names, a location, a whole match bowled by the built-in
// player, the result screen, replay, back to the menu, and the quit dialog's yes. The single-player
// run also checks what the game kept: the best score, the leaderboard row and the high-score window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Manager.h"
#include "app/MyGameServicesScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "match/AutoPlayer.h"
#include "menus/MainMenuScript.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using testing_support::TestGame;

constexpr int kMatchFrameLimit = 60 * 60 * 30;  // half an hour of game time: a match takes minutes

class GameLoopTest : public ::testing::Test {
 protected:
  GameLoopTest() : game(/*realAssets=*/true, /*seed=*/4) {}

  engine::Engine& engine() { return game.engine(); }
  std::string Scene() { return engine().scenes().activeSceneName(); }

  /// The object at `path` below the top-level object `root`, shown or hidden.
  GameObject* Under(const std::string& root, const std::string& path) {
    GameObject* top = engine().scene().Find(root);
    engine::Transform* t = top ? top->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  bool Shown(const std::string& root, const std::string& path) {
    GameObject* o = Under(root, path);
    return o && o->activeInHierarchy();
  }
  std::string Text(const std::string& root, const std::string& path) {
    GameObject* o = Under(root, path);
    engine::Label* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->text() : "<no label at " + path + ">";
  }
  void Key(engine::Key key) {
    engine().input().PushKeyDown(key);
    game.RunFrames(1);
    engine().input().PushKeyUp(key);
    game.RunFrames(1);
  }
  /// Taps a name field, rubs out what it holds and types `name`.
  void TypeName(const std::string& field, const std::string& name) {
    ASSERT_TRUE(game.Tap("MainMenuUI/GameModeWindow/" + field));
    for (int i = 0; i < 24; ++i) Key(engine::Key::Backspace);
    game.TypeAndSubmit(name);
  }
  void StartGame() {
    GameObject* player = engine().CreateObject("AutoPlayer");
    engine().DontDestroyOnLoad(player);
    player->AddComponent<AutoPlayer>();
    game.Load("Startup");
    game.RunFrames(3);
    ASSERT_EQ(Scene(), "MainMenu");
    ASSERT_TRUE(Shown("MainMenuUI", "MainWindow"));
  }
  /// Runs until the result screen has been shown `count` times in all, and a moment longer.
  void BowlToResult(int count) {
    for (int i = 0; i < kMatchFrameLimit && engine().signals().Count("result-shown") < count; ++i) game.RunFrames(1);
    ASSERT_EQ(engine().signals().Count("result-shown"), count) << "no result screen in " << Scene();
    game.RunFrames(30);
  }
  /// Back to the menu from a result screen, then the back key asks to quit and yes quits.
  void MenuThenQuit(const std::string& resultPanel) {
    ASSERT_TRUE(game.Tap("Match/HUD/" + resultPanel + "/MenuButton"));
    game.RunFrames(2);
    ASSERT_EQ(Scene(), "MainMenu");
    Key(engine::Key::Escape);
    ASSERT_TRUE(Shown("MainMenuUI", "QuitAppDlg"));
    EXPECT_FALSE(engine().quitRequested());
    ASSERT_TRUE(game.Tap("MainMenuUI/QuitAppDlg/Panel/YesButton"));
    EXPECT_TRUE(engine().quitRequested());
  }

  TestGame game;
};

TEST_F(GameLoopTest, TwoNamedPlayersBowlAMatchSeeTheWinnerReplayAndQuit) {
  StartGame();
  ASSERT_TRUE(game.Tap("MainMenuUI/MainWindow/PlayButton"));
  ASSERT_TRUE(Shown("MainMenuUI", "GameModeWindow"));
  ASSERT_TRUE(game.Tap("MainMenuUI/GameModeWindow/TwoPlayers"));
  TypeName("Player1Input", "Ann");
  TypeName("Player2Input", "Bob");
  ASSERT_TRUE(game.Tap("MainMenuUI/GameModeWindow/NextButton"));
  ASSERT_TRUE(Shown("MainMenuUI", "SelectLocationWindow"));
  ASSERT_TRUE(game.Tap("MainMenuUI/SelectLocationWindow/Island"));
  game.RunFrames(2);
  ASSERT_EQ(Scene(), "Bowling_beach");

  ScoreCalc& calc = Manager::Instance().GetScoreCalc();
  EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::TwoPlayerMode);
  EXPECT_EQ(engine().prefs().GetString("Player1Name", ""), "Ann");
  EXPECT_EQ(engine().prefs().GetString("Player2Name", ""), "Bob");

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round == 1 ? "first match" : "replayed match");
    BowlToResult(round);
    ASSERT_TRUE(Shown("Match", "HUD/ResultMulti"));
    EXPECT_FALSE(Shown("Match", "HUD/ResultSingle"));
    EXPECT_EQ(Text("Match", "HUD/ResultMulti/Name1"), "Ann");
    EXPECT_EQ(Text("Match", "HUD/ResultMulti/Name2"), "Bob");
    int ann = calc.GetPlayer1()->totalScore, bob = calc.GetPlayer2()->totalScore;
    EXPECT_EQ(Text("Match", "HUD/ResultMulti/Total1"), std::to_string(ann));
    EXPECT_EQ(Text("Match", "HUD/ResultMulti/Total2"), std::to_string(bob));
    EXPECT_EQ(Text("Match", "HUD/ResultMulti/Winner"), ann > bob ? "Ann" : bob > ann ? "Bob" : "No winner");
    if (round == 1) {
      ASSERT_TRUE(game.Tap("Match/HUD/ResultMulti/ReplayButton"));
      game.RunFrames(2);
      ASSERT_EQ(Scene(), "Bowling_beach");
      EXPECT_FALSE(Shown("Match", "HUD/ResultMulti")) << "a fresh match";
      EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::TwoPlayerMode);
      EXPECT_EQ(calc.GetPlayer1()->playerName, "Ann");
      EXPECT_EQ(calc.GetPlayer2()->playerName, "Bob");
    }
  }
  // A game of several players is not a record of anyone's.
  EXPECT_EQ(engine().prefs().GetInt("Bowling_beach_highest_score", -1), 0);
  MenuThenQuit("ResultMulti");
}

TEST_F(GameLoopTest, ASinglePlayerGameIsKeptAsTheBestOnTheLeaderboardAndInTheHighScores) {
  // A name of quotes and semicolons is kept and shown as it was typed.
  const std::string name = "O'Neil \"X\"; --";
  StartGame();
  ASSERT_TRUE(game.Tap("MainMenuUI/MainWindow/PlayButton"));
  ASSERT_TRUE(game.Tap("MainMenuUI/GameModeWindow/OnePlayer"));
  TypeName("Player1Input", name);
  ASSERT_TRUE(game.Tap("MainMenuUI/GameModeWindow/NextButton"));
  ASSERT_TRUE(game.Tap("MainMenuUI/SelectLocationWindow/Bridge"));
  game.RunFrames(2);
  ASSERT_EQ(Scene(), "Bowling_sky_island_rope");

  BowlToResult(1);
  ASSERT_TRUE(Shown("Match", "HUD/ResultSingle"));
  const int total = Manager::Instance().GetScoreCalc().GetPlayer1()->totalScore;
  EXPECT_GT(total, 0);
  EXPECT_EQ(Text("Match", "HUD/ResultSingle/Total"), std::to_string(total));
  EXPECT_EQ(Text("Match", "HUD/ResultSingle/Best"), "0") << "the best as it stood before this game";
  EXPECT_EQ(engine().prefs().GetInt("Bowling_sky_island_highest_score", -1), total);

  auto rows = MyGameServicesScript::Instance().TopScores("Sky Island Location");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].player, name);
  EXPECT_EQ(rows[0].score, total);

  // Back in the menu the high-score window and the leaderboard show the game.
  ASSERT_TRUE(game.Tap("Match/HUD/ResultSingle/MenuButton"));
  game.RunFrames(2);
  ASSERT_EQ(Scene(), "MainMenu");
  ASSERT_TRUE(game.Tap("MainMenuUI/MainWindow/HighScoresButton"));
  EXPECT_EQ(Text("MainMenuUI", "HighScoreWindow/SkyIsland/Score"), std::to_string(total));
  EXPECT_EQ(Text("MainMenuUI", "HighScoreWindow/Beach/Score"), "0");
  Key(engine::Key::Escape);
  ASSERT_TRUE(Shown("MainMenuUI", "MainWindow"));
  ASSERT_TRUE(game.Tap("MainMenuUI/MainWindow/LeaderboardButton"));
  ASSERT_TRUE(MyGameServicesScript::Instance().IsScreenShown());
  EXPECT_EQ(Text("ServicesScreen", "Leaderboard/Rows/Row1/Name"), name);
  EXPECT_EQ(Text("ServicesScreen", "Leaderboard/Rows/Row1/Score"), std::to_string(total));
  Key(engine::Key::Escape);
  EXPECT_FALSE(MyGameServicesScript::Instance().IsScreenShown());

  Key(engine::Key::Escape);
  ASSERT_TRUE(Shown("MainMenuUI", "QuitAppDlg"));
  ASSERT_TRUE(game.Tap("MainMenuUI/QuitAppDlg/Panel/YesButton"));
  EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
