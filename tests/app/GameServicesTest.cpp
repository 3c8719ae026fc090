// The game services on their database in the data folder: reports and unlocks are kept and read
// back after a restart, the leaderboard lists the best ten, and a database that cannot be used
// leaves the services uninitialized without stopping the game.

#include "app/MyGameServicesScript.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestGame;

constexpr const char* kEmpty = R"({"objects": []})";

std::vector<fs::path> BadFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("services.db.bad-", 0) == 0) found.push_back(entry.path());
  return found;
}

TEST(GameServicesTest, ReportsAndUnlocksAreKeptAcrossARestart) {
  TestGame game;
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_beach");
  {
    engine::LogCapture log;
    MyGameServicesScript& services = MyGameServicesScript::Instance();
    ASSERT_TRUE(services.IsInitialized());
    services.ReportScore("Beach Location", 97, "O'Neil \"Lefty\"; DROP TABLE x");
    EXPECT_TRUE(log.Has("Alert - Reported score 97 to leaderboard \"Beach Location\"."));
    services.UnlockAchievement("Skilful");
    services.UnlockAchievement("Skilful");  // again: still one, with its first date
  }
  EXPECT_TRUE(fs::exists(game.data().path() / "services.db"));
  game.Restart();
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_beach");
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  auto top = services.TopScores("Beach Location");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].player, "O'Neil \"Lefty\"; DROP TABLE x");
  EXPECT_EQ(top[0].score, 97);
  EXPECT_EQ(top[0].date.size(), 19u) << top[0].date;
  EXPECT_TRUE(services.TopScores("Desert Location").empty());
  auto achievements = services.Achievements();
  ASSERT_EQ(achievements.size(), 4u);
  for (const auto& a : achievements) {
    EXPECT_EQ(a.unlocked, a.name == "Skilful") << a.name;
    EXPECT_EQ(a.date.empty(), !a.unlocked) << a.name;
  }
}

TEST(GameServicesTest, TheLeaderboardListsTheBestTenEarlierFirstOnATie) {
  TestGame game;
  game.WriteScene("Bowling_beach", kEmpty);
  game.Load("Bowling_beach");
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  const int scores[] = {90, 120, 300, 45, 120, 200, 10, 150, 180, 60, 75, 250};
  for (int i = 0; i < 12; ++i) services.ReportScore("Beach Location", scores[i], "p" + std::to_string(i));
  services.ReportScore("Dome Location", 299, "elsewhere");
  auto top = services.TopScores("Beach Location");
  ASSERT_EQ(top.size(), 10u);
  const std::vector<std::pair<int, std::string>> want = {{300, "p2"}, {250, "p11"}, {200, "p5"}, {180, "p8"},
                                                         {150, "p7"}, {120, "p1"},  {120, "p4"}, {90, "p0"},
                                                         {75, "p10"}, {60, "p9"}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(top[i].score, want[i].first) << i;
    EXPECT_EQ(top[i].player, want[i].second) << i;
  }
  EXPECT_EQ(services.Leaderboards(), (std::vector<std::string>{"Beach Location", "Dome Location"}));
}

TEST(GameServicesTest, ManagerReportsEveryGameAndUnlocksByStrikes) {
  TestGame game;
  game.WriteScene("Bowling_space", kEmpty);
  game.Load("Bowling_space");
  engine::LogCapture log;
  Manager& m = Manager::Instance();
  m.SubmitScore(40);
  m.SubmitScore(30);  // not a best: reported all the same
  m.SubmitAchievement(1);
  m.SubmitAchievement(12);
  EXPECT_TRUE(log.Has("Alert - Reported score 30 to leaderboard \"Space Location\"."));
  EXPECT_TRUE(log.Has("Score achievement : Master"));
  EXPECT_EQ(MyGameServicesScript::Instance().TopScores("Space Location").size(), 2u);
  for (const auto& a : MyGameServicesScript::Instance().Achievements())
    EXPECT_EQ(a.unlocked, a.name == "Master") << a.name;

  game.WriteScene("Menu", kEmpty);
  game.Load("Menu");
  log.Clear();
  m.SubmitScore(50);  // outside a location: no leaderboard
  EXPECT_FALSE(log.Contains("Reported score"));
}

// What stands at services.db before the game starts, and whether the file is kept aside.
struct BadDatabase {
  const char* name;
  void (*make)(const fs::path& file);
  bool keptAside;
  bool laterPressInitializes;  // the file is fine by the time of the next press
};

void NotADatabase(const fs::path& file) {
  std::string text = "leaderboards\n" + std::string(2000, '#');
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

void FromANewerBuild(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE future (x); PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void AFolder(const fs::path& file) { fs::create_directories(file / "inside"); }

TEST(GameServicesTest, AnUnusableDatabaseLeavesTheServicesUninitialized) {
  const BadDatabase cases[] = {
      {"not a database", NotADatabase, true, true},
      {"from a newer build", FromANewerBuild, false, false},
      {"a folder", AFolder, false, false},
  };
  for (const BadDatabase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game;
    fs::path file = game.data().path() / "services.db";
    c.make(file);
    game.WriteScene("Bowling_beach", kEmpty);
    game.Load("Bowling_beach");
    engine::LogCapture log;
    MyGameServicesScript& services = MyGameServicesScript::Instance();
    EXPECT_FALSE(services.IsInitialized());
    EXPECT_TRUE(log.Contains("Game services not initialized: ")) << c.name;
    log.Clear();
    Manager::Instance().SubmitScore(120);
    EXPECT_TRUE(log.Has("You need to initialize the module first."));
    EXPECT_FALSE(log.Contains("Reported score"));
    services.UnlockAchievement("Master");  // dropped without a word
    EXPECT_TRUE(services.TopScores("Beach Location").empty());
    EXPECT_EQ(BadFiles(game.data().path()).size(), c.keptAside ? 1u : 0u);

    // A press of the leaderboard button tries again and shows nothing this time.
    log.Clear();
    services.ShowLeaderboardUI();
    EXPECT_FALSE(log.Contains("Leaderboard"));
    EXPECT_EQ(services.IsInitialized(), c.laterPressInitializes);
    if (c.laterPressInitializes) {
      log.Clear();
      services.ShowLeaderboardUI();
      EXPECT_TRUE(log.Has("Leaderboards: no scores yet"));
    }
  }
}

}  // namespace
