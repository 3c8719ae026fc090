// The best score of each location: kept only when beaten, written under its exact key, read back
// after a restart, and 0 outside a location; the achievement a game's strikes earn.

#include "app/Manager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/FirstRunPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "support/TestSupport.h"

namespace {

using app_test::ReadPrefsFile;
using testing_support::TestGame;

// No objects are needed: the scene's name alone decides which best score applies.
constexpr const char* kEmpty = R"({"objects": []})";

// Pairs a scene's name with its preference key. The key can't be built from the name:
// "Bowling_sky_island_rope" drops its last word, and "Bowling_scific_big" also changes its first
// letter.
struct LocationKey {
  const char* scene;
  const char* key;
};

// The keys mix "Bowling_" and "bowling_": each is written exactly as the game has always stored it.
constexpr LocationKey kLocations[] = {
    {"Bowling_beach", "Bowling_beach_highest_score"},
    {"Bowling_sky_island_rope", "Bowling_sky_island_highest_score"},
    {"Bowling_scific_big", "bowling_scific_highest_score"},
    {"Bowling_desert", "Bowling_desert_highest_score"},
    {"Bowling_space_challenge", "Bowling_space_challenge_highest_score"},
    {"Bowling_space", "Bowling_space_highest_score"},
    {"Bowling_undersea", "bowling_undersea_highest_score"},
    {"Bowling_dome", "bowling_dome_highest_score"},
    {"Bowling_camping", "bowling_camping_highest_score"},
    {"Bowling_garden", "bowling_garden_highest_score"},
};

TEST(ManagerScoresTest, EachLocationKeepsItsBestUnderItsOwnKey) {
  for (const LocationKey& location : kLocations) {
    SCOPED_TRACE(location.scene);
    // A new game for each location starts from first-run preferences, so the other nine bests are
    // 0.
    TestGame game;
    game.WriteScene(location.scene, kEmpty);
    game.Load(location.scene);
    Manager& m = Manager::Instance();
    m.SaveBowlingScore(123);
    EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 123);
    // The whole file is compared, so a score written under a second or misspelt key fails as well.
    nlohmann::json expected = app_test::FirstRunPrefs();
    expected[location.key] = 123;
    EXPECT_EQ(ReadPrefsFile(game.data().path()), expected);
  }
}

TEST(ManagerScoresTest, OnlyABetterScoreAtTheBeachIsWrittenAndThenEveryBestIs) {
  TestGame game;
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_beach");
  Manager& m = Manager::Instance();
  m.SaveBowlingScore(150);
  ASSERT_EQ(m.GetHighestScoreCurrentLevel(), 150);

  // A best held only in memory shows whether the ten keys were written.
  m.bowling_desert_highest_score = 99;
  // The snapshot is taken after the desert best changes in memory, so any later write of the ten
  // keys would alter the file's text.
  const std::string before = game.data().Read("prefs.json");
  // 150 is the edge case: a score equal to the best doesn't count as better.
  for (int notBetter : {150, 149, 0, -5}) {
    m.SaveBowlingScore(notBetter);
    EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 150) << notBetter;
  }
  EXPECT_EQ(game.data().Read("prefs.json"), before) << "an equal or lower score must write nothing";
  // The store is asked too, since a value could be set there without having reached the file.
  EXPECT_EQ(game.engine().prefs().GetInt("Bowling_desert_highest_score"), 0);

  // One pin more is enough. This save writes all ten bests, which carries the desert's 99 from
  // memory into the file along with the beach's 151.
  m.SaveBowlingScore(151);
  EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 151);
  nlohmann::json expected = app_test::FirstRunPrefs();
  expected["Bowling_beach_highest_score"] = 151;
  expected["Bowling_desert_highest_score"] = 99;
  EXPECT_EQ(ReadPrefsFile(game.data().path()), expected);
}

TEST(ManagerScoresTest, ASciFiBestSurvivesARestart) {
  TestGame game;
  game.WriteScene("Bowling_scific_big", kEmpty);
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_scific_big");
  Manager::Instance().SaveBowlingScore(180);

  game.Restart();
  // Checked before any scene is loaded, so the value comes from the preference file and not from a
  // new save.
  EXPECT_EQ(game.engine().prefs().GetInt("bowling_scific_highest_score"), 180);
  game.Load("Bowling_scific_big");
  // The Manager is fetched again because the restart lies between this use and the earlier one.
  Manager& m = Manager::Instance();
  EXPECT_EQ(m.bowling_scific_highest_score, 180);
  EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 180);
  game.Load("Bowling_beach");
  EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 0) << "each location has its own best";
}

TEST(ManagerScoresTest, OutsideALocationTheBestIsZeroAndNothingIsStored) {
  TestGame game;
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_beach");
  Manager& m = Manager::Instance();
  // A stored beach best of 200 makes the zeros below meaningful: they come from the scene, not
  // from an empty record.
  m.SaveBowlingScore(200);
  // The second name differs from the beach scene only in its small "b", which shows that scene
  // names are matched by case.
  for (const char* scene : {"MainMenu", "bowling_beach"}) {
    SCOPED_TRACE(scene);
    game.WriteScene(scene, kEmpty);
    game.Load(scene);
    const std::string before = game.data().Read("prefs.json");
    EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 0);
    // 250 would beat the beach's 200, so only the scene can be the reason that nothing is written.
    m.SaveBowlingScore(250);
    EXPECT_EQ(game.data().Read("prefs.json"), before);
  }
  EXPECT_EQ(m.bowling_beach_highest_score, 200);
}

// The cases sit on both edges of each tier: none up to 1 strike, then 2 to 4, 5 to 7, 8 to 9, and
// 10 upwards. Nine strikes still earn "Talented", while ten earn "Master".
TEST(ManagerScoresTest, TheStrikesOfAGamePickOneAchievement) {
  const std::pair<int, const char*> cases[] = {
      {0, ""},          {1, ""},        {2, "Good Start"}, {4, "Good Start"}, {5, "Skilful"}, {7, "Skilful"},
      {8, "Talented"},  {9, "Talented"}, {10, "Master"},   {12, "Master"},
  };
  for (const auto& [strikes, name] : cases) EXPECT_EQ(Manager::AchievementFor(strikes), name) << strikes;
}

}  // namespace
