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

// A database of the game's own kind, with scores in it, whose end was lost (a full disk, a copy cut short).
void Truncated(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA page_size = 1024;"
               "CREATE TABLE leaderboard_entries (id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL, player TEXT "
               "NOT NULL, score INTEGER NOT NULL, date TEXT NOT NULL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
               "INSERT INTO leaderboard_entries (leaderboard, player, score, date) "
               "SELECT 'Beach Location', 'player ' || i, i % 300, '2026-01-01 10:00:00' FROM n;"
               "CREATE INDEX by_score ON leaderboard_entries (leaderboard, score DESC, id);"
               "PRAGMA user_version = 1",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound database the game may not write to.
void ReadOnly(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE kept (x); INSERT INTO kept VALUES ('mine')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string Bytes(const fs::path& file) {
  std::string out;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

// True when this process can write a file that forbids writing (the super-user can).
bool WritesReadOnlyFiles(const fs::path& dir) {
  fs::path probe = dir / "probe";
  { FILE* f = std::fopen(probe.c_str(), "wb"); if (f) std::fclose(f); }
  fs::permissions(probe, fs::perms::owner_read);
  FILE* f = std::fopen(probe.c_str(), "ab");
  if (f) std::fclose(f);
  fs::remove(probe);
  return f != nullptr;
}

TEST(GameServicesTest, AnUnusableDatabaseLeavesTheServicesUninitialized) {
  const BadDatabase cases[] = {
      {"not a database", NotADatabase, true, true},
      {"truncated", Truncated, true, true},
      {"from a newer build", FromANewerBuild, false, false},
      {"read-only", ReadOnly, false, false},
      {"a folder", AFolder, false, false},
  };
  for (const BadDatabase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame game;
    fs::path file = game.data().path() / "services.db";
    if (c.make == ReadOnly && WritesReadOnlyFiles(game.data().path())) {
      std::printf("[ NOTE ] the read-only case needs a user that file permissions bind (not root)\n");
      continue;
    }
    c.make(file);
    const std::string before = fs::is_regular_file(file) ? Bytes(file) : "";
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
    // Nothing stored is lost: the file stays as it was, in its place or kept aside.
    if (!before.empty()) {
      EXPECT_EQ(Bytes(c.keptAside ? BadFiles(game.data().path()).at(0) : file), before);
    }
    game.RunFrames(3);  // the game goes on

    // A press of the leaderboard button tries again and shows nothing this time.
    log.Clear();
    services.ShowLeaderboardUI();
    EXPECT_FALSE(log.Contains("Leaderboard"));
    EXPECT_FALSE(services.IsScreenShown());
    EXPECT_EQ(services.IsInitialized(), c.laterPressInitializes);
    if (c.laterPressInitializes) {
      log.Clear();
      services.ShowLeaderboardUI();
      EXPECT_TRUE(log.Has("Leaderboards: no scores yet"));
    }
  }
}

}  // namespace
