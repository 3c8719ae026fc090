#pragma once
// The game services: one leaderboard per location and the game's achievements, kept in an SQLite
// database in the data folder (services.db). The services count as initialized once that database
// is open with its schema current; until then reports and unlocks are dropped. A database that is
// missing, locked, broken or from a newer build never stops the game: it only leaves the services
// uninitialized. Created at start-up, it lives for the whole run.

#include <memory>
#include <string>
#include <vector>

#include "app/SingletonPerfect.h"

namespace engine {
class Database;
}

class MyGameServicesScript : public SingletonPerfect<MyGameServicesScript> {
 public:
  static MyGameServicesScript& Instance() { return *mInstance(); }

  MyGameServicesScript();
  ~MyGameServicesScript() override;
  void Awake() override;

  /// Opens the database (again, after a failure); true when the services are initialized.
  bool Initialize();
  bool IsInitialized() const { return db_ != nullptr; }

  /// Adds `score` (by `playerName`) to the named leaderboard; dropped with a log line when uninitialized.
  void ReportScore(const std::string& leaderboardName, int score, const std::string& playerName = "");
  /// Unlocks the named achievement once (a later unlock keeps the first date); silently dropped
  /// when uninitialized.
  void UnlockAchievement(const std::string& name);
  /// Logs what the leaderboard screen shows; uninitialized, it starts the initialization instead.
  void ShowLeaderboardUI();
  /// Logs what the achievements screen shows; uninitialized, it starts the initialization instead.
  void ShowAchievementUI();

  struct LeaderboardEntry {
    std::string player;
    int score = 0;
    std::string date;  ///< UTC, "YYYY-MM-DD HH:MM:SS"
  };
  /// The best `count` entries of a leaderboard, best first (an equal score: the earlier one first).
  std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardName, int count = 10);
  /// The leaderboards that hold at least one entry, by name.
  std::vector<std::string> Leaderboards();

  struct AchievementState {
    std::string name;
    bool unlocked = false;
    std::string date;  ///< when it was unlocked; empty while locked
  };
  /// Every achievement of the game in the order of difficulty, locked or unlocked.
  std::vector<AchievementState> Achievements();
  /// The names of the game's achievements, easiest first.
  static const std::vector<std::string>& AchievementNames();

 private:
  std::unique_ptr<engine::Database> db_;
};
