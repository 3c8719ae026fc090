// The result screens at the end of a match on the real beach: what they show, what a single-player
// game records (and a multi-player one does not), where their buttons lead, and that they fit the
// screen in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/Manager.h"
#include "app/MyGameServicesScript.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "hud/ResultMultiScript.h"
#include "hud/ResultSingleScript.h"
#include "match/AutoPlayer.h"
#include "match/BowlingScript.h"
#include "match/MatchFixture.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using Mode = ScoreCalc::PlayerMode;

class ResultScreens : public match_test::MatchTest {
 protected:
  ResultScreens() {
    // The engine read its (empty) asset folder before the fixture copied the game's texts in.
    EXPECT_FALSE(engine().localization().Load((game_.assets().path() / "localization.json").string()));
  }

  /// The beach with its HUD up, in `mode`; the controller has built fresh records.
  InGameMenu* LoadBeach(Mode mode) {
    manager().GetScoreCalc().SetPlayerMode(mode);
    game_.Load("Bowling_beach");
    game_.RunFrames(1);
    return hud();
  }
  InGameMenu* hud() { return bowling() ? bowling()->inGameMenuScript.get() : nullptr; }
  GameObject* single() { return hud() ? hud()->resultSingle.get() : nullptr; }
  GameObject* multi() { return hud() ? hud()->resultMulti.get() : nullptr; }

  /// An object of a result panel by its path below the panel ("Name1"), active or not.
  GameObject* Part(GameObject* panel, const std::string& path) {
    engine::Transform* t = panel ? panel->transform().Find(path) : nullptr;
    EXPECT_TRUE(t) << path;
    return t ? &t->gameObject() : nullptr;
  }
  std::string Text(GameObject* panel, const std::string& path) {
    GameObject* o = Part(panel, path);
    auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
    return l ? l->text() : "<no label>";
  }

  /// Presses and releases the middle of a control, as a finger would.
  void Tap(GameObject* control) { ASSERT_TRUE(game_.TapWidget(control)); }

  /// Plays the loaded match to its result screen with the built-in player.
  bool AutoplayToTheResult() {
    engine().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
    const int before = engine().signals().Count("result-shown");
    return RunUntil([&] { return engine().signals().Count("result-shown") > before; }, 1800.0f);
  }

  std::vector<std::string> Unlocked() {
    std::vector<std::string> names;
    for (const auto& a : MyGameServicesScript::Instance().Achievements())
      if (a.unlocked) names.push_back(a.name);
    return names;
  }
};

// ---- the multi-player screen ----

TEST_F(ResultScreens, TheMultiPlayerScreenListsTheModesPlayersAndNamesOnlyAStrictWinner) {
  struct Case {
    Mode mode;
    std::vector<int> totals;  // by seat, in turn order (the computer second)
    std::vector<std::string> names;
    const char* winner;
  };
  // One calculator for the whole session: every match leaves its records behind, and a later match
  // in a mode with fewer players must neither list nor count them.
  const Case cases[] = {
      {ScoreCalc::FourPlayerMode, {100, 180, 180, 90}, {"Ann", "Bob", "Cy", "Dee"}, "No winner"},
      {ScoreCalc::TwoPlayerMode, {150, 150}, {"Ann", "Bob"}, "No winner"},
      {ScoreCalc::CPUMode, {120, 135}, {"Ann", "CPU"}, "CPU"},
      {ScoreCalc::FourPlayerMode, {100, 99, 98, 250}, {"Ann", "Bob", "Cy", "Dee"}, "Dee"},
      {ScoreCalc::ThreePlayerMode, {90, 201, 200}, {"Ann", "Bob", "Cy"}, "Bob"},
      {ScoreCalc::CPUMode, {140, 139}, {"Ann", "CPU"}, "Ann"},
      {ScoreCalc::TwoPlayerMode, {0, 1}, {"Ann", "Bob"}, "Bob"},
  };
  ScoreCalc& calc = manager().GetScoreCalc();
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  calc.SetPlayer3Name("Cy");
  calc.SetPlayer4Name("Dee");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", winner " << c.winner);
    InGameMenu* menu = LoadBeach(c.mode);
    ASSERT_TRUE(menu);
    std::vector<ScoreCalc::PlayerRef> seats = calc.Seats();
    ASSERT_EQ(seats.size(), c.totals.size());
    for (size_t s = 0; s < seats.size(); ++s) seats[s]->totalScore = c.totals[s];
    engine::LogCapture log;
    menu->ShowEndGame();
    ASSERT_TRUE(multi()->activeSelf());
    EXPECT_FALSE(single()->activeSelf());
    for (size_t row = 1; row <= 4; ++row) {
      const std::string n = std::to_string(row);
      const bool shown = row <= c.totals.size();
      EXPECT_EQ(Part(multi(), "Name" + n)->activeSelf(), shown) << row;
      EXPECT_EQ(Part(multi(), "Total" + n)->activeSelf(), shown) << row;
      if (!shown) continue;
      EXPECT_EQ(Text(multi(), "Name" + n), c.names[row - 1]);
      EXPECT_EQ(Text(multi(), "Total" + n), std::to_string(c.totals[row - 1]));
    }
    EXPECT_EQ(Text(multi(), "Winner"), c.winner);
    // A game of several players is nobody's record.
    EXPECT_EQ(manager().bowling_beach_highest_score, 0);
    EXPECT_TRUE(MyGameServicesScript::Instance().TopScores("Beach Location").empty());
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_FALSE(log.Contains("Alert - Reported score"));
  }
}

TEST_F(ResultScreens, NoWinnerSpeaksThePlayersLanguage) {
  InGameMenu* menu = LoadBeach(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(menu);
  engine().localization().SetLanguage("German");
  for (const auto& p : manager().GetScoreCalc().Seats()) p->totalScore = 150;
  menu->ShowEndGame();
  EXPECT_EQ(Text(multi(), "Winner"), "Kein Sieger");
}

// ---- the single-player screen ----

TEST_F(ResultScreens, TheSingleScreenShowsTheGameAndTheBestBeforeItThenKeepsTheNewBest) {
  struct Game {
    int strikes, spares, gutters, total;
    const char* best;  // shown: the best as it stood before the game
    int bestAfter;
  };
  // The beach's best was 180.
  const Game games[] = {
      {3, 4, 2, 200, "180", 200},  // a new record shows the one it beat
      {1, 6, 0, 150, "200", 200},  // the next game shows the new record
      {0, 0, 20, 0, "200", 200},
      {2, 5, 1, 201, "200", 201},
  };
  manager().bowling_beach_highest_score = 180;
  int reported = 0;
  for (const Game& g : games) {
    SCOPED_TRACE(g.total);
    InGameMenu* menu = LoadBeach(ScoreCalc::SingleMode);
    ASSERT_TRUE(menu);
    auto p = manager().GetScoreCalc().GetPlayer1();
    p->totalStrike = g.strikes;
    p->totalSpare = g.spares;
    p->totalGutterBall = g.gutters;
    p->totalScore = g.total;
    menu->ShowEndGame();
    ASSERT_TRUE(single()->activeSelf());
    EXPECT_FALSE(multi()->activeSelf());
    EXPECT_EQ(Text(single(), "Strikes"), std::to_string(g.strikes));
    EXPECT_EQ(Text(single(), "Spares"), std::to_string(g.spares));
    EXPECT_EQ(Text(single(), "GutterBalls"), std::to_string(g.gutters));
    EXPECT_EQ(Text(single(), "Total"), std::to_string(g.total));
    EXPECT_EQ(Text(single(), "Best"), g.best);
    EXPECT_EQ(manager().bowling_beach_highest_score, g.bestAfter);
    EXPECT_EQ(engine().prefs().GetInt("Bowling_beach_highest_score"), g.bestAfter);
    // Every finished game goes to the leaderboard, a record or not.
    const auto rows = MyGameServicesScript::Instance().TopScores("Beach Location", 100);
    EXPECT_EQ(rows.size(), static_cast<size_t>(++reported));
  }
}

TEST_F(ResultScreens, AnEqualGameLeavesTheBestAloneAndOneMoreRaisesIt) {
  struct Case {
    int total;
    bool written;
  };
  for (const Case& c : {Case{150, false}, Case{151, true}}) {
    SCOPED_TRACE(c.total);
    InGameMenu* menu = LoadBeach(ScoreCalc::SingleMode);
    ASSERT_TRUE(menu);
    // The best of 150, held in memory only: any best-score key in the store was written by this game.
    manager().bowling_beach_highest_score = 150;
    engine().prefs().DeleteKey("Bowling_beach_highest_score");
    engine().prefs().DeleteKey("bowling_garden_highest_score");
    manager().GetScoreCalc().GetPlayer1()->totalScore = c.total;
    menu->ShowEndGame();
    EXPECT_EQ(Text(single(), "Best"), "150");
    EXPECT_EQ(manager().bowling_beach_highest_score, c.written ? 151 : 150);
    EXPECT_EQ(engine().prefs().HasKey("Bowling_beach_highest_score"), c.written);
    EXPECT_EQ(engine().prefs().HasKey("bowling_garden_highest_score"), c.written) << "all ten are written together";
    if (c.written) {
      EXPECT_EQ(engine().prefs().GetInt("Bowling_beach_highest_score"), 151);
    }
  }
}

TEST_F(ResultScreens, AGameOfTenStrikesEarnsTheMasterAfterItsScoreIsReported) {
  InGameMenu* menu = LoadBeach(ScoreCalc::SingleMode);
  ASSERT_TRUE(menu);
  auto p = manager().GetScoreCalc().GetPlayer1();
  p->totalStrike = 10;
  p->totalScore = 280;
  engine::LogCapture log;
  menu->ShowEndGame();
  EXPECT_EQ(Unlocked(), std::vector<std::string>{"Master"});
  const std::vector<std::string> lines = log.Lines();
  auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const auto report = at("Alert - Reported score 280 to leaderboard \"Beach Location\".");
  const auto achievement = at("Score achievement : Master");
  ASSERT_LT(report, static_cast<long>(lines.size()));
  ASSERT_LT(achievement, static_cast<long>(lines.size()));
  EXPECT_LT(report, achievement);
  EXPECT_EQ(manager().bowling_beach_highest_score, 280);
}

// ---- real matches and the buttons ----

TEST_F(ResultScreens, ASingleMatchShowsTheTablesTotalAndReplayStartsTheSameLocationAfresh) {
  engine().random().Seed(3);
  ASSERT_TRUE(LoadBeach(ScoreCalc::SingleMode));
  ASSERT_TRUE(AutoplayToTheResult()) << "the game got stuck";
  ScoreCalc& calc = manager().GetScoreCalc();
  auto p = calc.GetPlayer1();
  ASSERT_TRUE(p);
  const ScoreCells cells = FillScoreCells(calc, *p);
  ASSERT_GT(p->totalScore, 0);
  EXPECT_EQ(Text(single(), "Total"), cells.at("total_all"));
  EXPECT_EQ(Text(single(), "Strikes"), std::to_string(p->totalStrike));
  EXPECT_EQ(Text(single(), "Best"), "0") << "the beach had no best before this game";
  EXPECT_EQ(manager().bowling_beach_highest_score, p->totalScore);

  EXPECT_FALSE(Part(single(), "Loading")->activeSelf());
  BowlingScript* before = bowling();
  engine::LogCapture log;
  Tap(Part(single(), "ReplayButton"));
  EXPECT_TRUE(log.Has("replayButtonPressed"));
  game_.RunFrames(2);
  EXPECT_EQ(engine().scenes().activeSceneName(), "Bowling_beach");
  ASSERT_TRUE(bowling());
  EXPECT_NE(bowling(), before) << "the scene was not loaded again";
  EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::SingleMode);
  EXPECT_EQ(calc.GetPlayer1()->frameNumber, 0);
  EXPECT_EQ(calc.GetPlayer1()->totalScore, 0);
  EXPECT_FALSE(calc.IsAllEnd());
  EXPECT_FALSE(single()->activeSelf());
}

TEST_F(ResultScreens, ATwoPlayerMatchShowsBothTablesTotalsAndTheMenuButtonLeavesForTheMainMenu) {
  engine().random().Seed(5);
  ScoreCalc& calc = manager().GetScoreCalc();
  calc.SetPlayer1Name("Ann");
  calc.SetPlayer2Name("Bob");
  ASSERT_TRUE(LoadBeach(ScoreCalc::TwoPlayerMode));
  ASSERT_TRUE(AutoplayToTheResult()) << "the game got stuck";
  std::vector<ScoreCalc::PlayerRef> seats = calc.Seats();
  ASSERT_EQ(seats.size(), 2u);
  std::vector<int> totals;
  for (size_t s = 0; s < seats.size(); ++s) {
    const ScoreCells cells = FillScoreCells(calc, *seats[s]);
    EXPECT_EQ(Text(multi(), "Total" + std::to_string(s + 1)), cells.at("total_all")) << s;
    totals.push_back(seats[s]->totalScore);
  }
  EXPECT_EQ(Text(multi(), "Name1"), "Ann");
  EXPECT_EQ(Text(multi(), "Name2"), "Bob");
  const char* winner = totals[0] > totals[1] ? "Ann" : totals[1] > totals[0] ? "Bob" : "No winner";
  EXPECT_EQ(Text(multi(), "Winner"), winner);
  EXPECT_EQ(manager().bowling_beach_highest_score, 0);

  // Replay keeps the players and their mode.
  engine::LogCapture log;
  Tap(Part(multi(), "ReplayButton"));
  EXPECT_TRUE(log.Has("replayButtonPressed"));
  game_.RunFrames(2);
  ASSERT_TRUE(hud());
  EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::TwoPlayerMode);
  seats = calc.Seats();
  ASSERT_EQ(seats.size(), 2u);
  EXPECT_EQ(seats[0]->playerName, "Ann");
  EXPECT_EQ(seats[1]->playerName, "Bob");
  for (const auto& seat : seats) {
    EXPECT_EQ(seat->frameNumber, 0);
    EXPECT_EQ(seat->totalScore, 0);
  }
  EXPECT_TRUE(hud()->tapToPlayShowing()) << "a fresh match waits for the first player's tap";

  // The menu button of a finished game; the loading text shows until the scene changes.
  for (const auto& seat : seats) seat->totalScore = 100;
  hud()->ShowEndGame();
  EXPECT_FALSE(Part(multi(), "Loading")->activeSelf());
  multi()->GetComponent<ResultMultiScript>()->menuButtonPressed();
  EXPECT_TRUE(Part(multi(), "Loading")->activeSelf());
  EXPECT_TRUE(log.Has("menuButtonPressed"));
  game_.RunFrames(1);
  EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
  // And the button itself, on a finished game's screen again.
  ASSERT_TRUE(LoadBeach(ScoreCalc::TwoPlayerMode));
  hud()->ShowEndGame();
  log.Clear();
  Tap(Part(multi(), "MenuButton"));
  EXPECT_TRUE(log.Has("menuButtonPressed"));
  EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
}

TEST_F(ResultScreens, TheSingleScreensMenuAndShareButtons) {
  InGameMenu* menu = LoadBeach(ScoreCalc::SingleMode);
  ASSERT_TRUE(menu);
  menu->ShowEndGame();
  engine::LogCapture log;
  Tap(Part(single(), "ShareButton"));
  EXPECT_EQ(engine().scenes().activeSceneName(), "Bowling_beach") << "sharing stays on the screen";
  EXPECT_TRUE(single()->activeSelf());
  Tap(Part(single(), "MenuButton"));
  EXPECT_TRUE(log.Has("menuButtonPressed"));
  game_.RunFrames(2);
  EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
}

// ---- the look ----

// Every text and button of a panel lies inside it and clear of the others, in every language, at
// the phone's and the big screen's size, with the longest values the screens can get.
TEST_F(ResultScreens, BothPanelsFitTheScreenWithoutOverlapInEveryLanguage) {
  const std::string longName(20, 'W');
  struct Panel {
    Mode mode;
    bool isSingle;
  };
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    engine().screen().Resize(w, h);
    for (Panel panelCase : {Panel{ScoreCalc::SingleMode, true}, Panel{ScoreCalc::FourPlayerMode, false}}) {
      ScoreCalc& calc = manager().GetScoreCalc();
      for (auto setName : {&ScoreCalc::SetPlayer1Name, &ScoreCalc::SetPlayer2Name, &ScoreCalc::SetPlayer3Name,
                           &ScoreCalc::SetPlayer4Name})
        (calc.*setName)(longName);
      InGameMenu* menu = LoadBeach(panelCase.mode);
      ASSERT_TRUE(menu);
      for (const auto& p : calc.Seats()) {
        p->totalScore = 300;
        p->totalStrike = 12;
        p->totalSpare = 10;
        p->totalGutterBall = 21;
      }
      calc.Seats()[0]->totalScore = 299;  // a winner: the longest name on the winner line
      menu->ShowEndGame();
      GameObject* panel = panelCase.isSingle ? single() : multi();
      ASSERT_TRUE(panel && panel->activeInHierarchy());
      engine::Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
      for (const std::string& language : engine().localization().Languages()) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << (panelCase.isSingle ? " single " : " multi ") << language);
        engine().localization().SetLanguage(language);
        game_.RunFrames(1);
        auto rectOf = [](GameObject* o) { return o->GetComponent<engine::Widget>()->ScreenRect(); };
        const engine::Rect area = rectOf(panel);
        auto inside = [](const engine::Rect& in, const engine::Rect& r) {
          return r.x >= in.x - 0.5f && r.y >= in.y - 0.5f && r.x + r.width <= in.x + in.width + 0.5f &&
                 r.y + r.height <= in.y + in.height + 0.5f;
        };
        auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
          return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        EXPECT_TRUE(inside(screen, area)) << "the panel is cut off";
        // The blocks: every label outside a button, and every button (its text must stay inside it).
        std::vector<std::pair<std::string, engine::Rect>> blocks;
        for (engine::Transform* child : panel->transform().children()) {
          GameObject& o = child->gameObject();
          if (!o.activeInHierarchy()) continue;
          if (o.GetComponent<engine::Button>()) {
            for (engine::Transform* part : o.transform().children())
              if (auto* text = part->gameObject().GetComponent<engine::Label>()) {
                EXPECT_TRUE(inside(rectOf(&o), text->ScreenRect())) << o.name() << " does not hold its text";
              }
            blocks.emplace_back(o.name(), rectOf(&o));
          } else if (auto* label = o.GetComponent<engine::Label>()) {
            if (!label->text().empty()) blocks.emplace_back(o.name(), label->ScreenRect());
          }
        }
        ASSERT_GE(blocks.size(), 14u);
        // A text of the game's own is drawn whole: every glyph in the font, and no word broken apart
        // (a line may only end at a space). Names are the player's: a long one may be broken.
        std::vector<engine::Label*> labels;
        for (engine::Transform* child : panel->transform().children()) {
          if (auto* l = child->gameObject().GetComponent<engine::Label>()) labels.push_back(l);
          for (engine::Transform* part : child->children())
            if (auto* l = part->gameObject().GetComponent<engine::Label>()) labels.push_back(l);
        }
        for (engine::Label* l : labels) {
          if (l->key.empty() || !l->gameObject().activeInHierarchy()) continue;
          const engine::TextLayout& layout = l->layout();
          const long words = 1 + std::count(l->text().begin(), l->text().end(), ' ');
          EXPECT_FALSE(layout.replaced) << l->key << ": " << l->text();
          EXPECT_LE(layout.lines, words) << l->key << ": " << l->text() << " is broken inside a word";
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
          EXPECT_TRUE(inside(area, blocks[i].second)) << blocks[i].first << " leaves the panel";
          for (size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_FALSE(overlap(blocks[i].second, blocks[j].second)) << blocks[i].first << " and " << blocks[j].first;
        }
      }
      engine().localization().SetLanguage("English");
    }
  }
}

}  // namespace

namespace {

// What the player sees: the last throw's banner is still popping up when the screen opens, and it
// must not show through the screen.
TEST(ResultScreenPicture, TheLastThrowsBannerDoesNotShowThroughTheScreen) {
  testing_support::TestGame game(true, 1, engine::Video::Offscreen, 540, 960);
  if (!game.engine().videoError().empty()) GTEST_SKIP() << game.engine().videoError();
  Manager::Instance().GetScoreCalc().SetPlayerMode(ScoreCalc::CPUMode);
  game.Load("Bowling_beach");
  game.RunFrames(2);
  InGameMenu* menu = Utils::getBowlingScript()->inGameMenuScript.get();
  ASSERT_TRUE(menu);
  menu->showPinCount(8);
  game.RunSeconds(0.4f);  // the banner has grown to its full size
  menu->ShowEndGame();    // the computer mode leaves rows 3 and 4 empty, where the banner sits
  game.RunFrames(2);

  auto path = game.data().path() / "result.png";
  ASSERT_FALSE(game.engine().SaveScreenshot(path.string()));
  engine::Image img;
  ASSERT_FALSE(engine::ReadPng(path.string(), img));
  engine::Transform* hudRoot = &menu->gameObject().transform();
  auto* root = menu->gameObject().GetComponent<engine::UiRoot>();
  ASSERT_TRUE(root && root->camera());
  auto pixel = [&](const glm::vec3& world) {
    glm::vec3 s = root->camera()->WorldToScreenPoint(world);
    return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  };
  const glm::vec3 disc = hudRoot->Find("Banners/PinCount/Group/Disc")->position();
  const glm::vec3 panel = menu->resultMulti->transform().position();
  // The panel's plain face beside the banner, on the same line, against the face over the banner.
  const uint8_t* over = pixel(disc);
  const uint8_t* beside = pixel(glm::vec3(panel.x + 0.45f, disc.y, disc.z));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(over[c], beside[c], 1) << "channel " << c;
}

}  // namespace
