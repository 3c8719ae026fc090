#pragma once
// The game services: one leaderboard per location and the game's achievements, kept in an SQLite
// database in the data folder (services.db). The services count as initialized once that database
// is open with its schema current; until then reports and unlocks are dropped. A database that is
// missing, locked, broken or from a newer build never stops the game: it only leaves the services
// uninitialized. Created at start-up, it lives for the whole run.
//
// Its screens (the leaderboards, the achievements) open over whatever scene is loaded: a copy of
// the template "services_screen" under a UI root of its own that covers the scene's interface and
// takes every press while open. The copy belongs to the scene, so a scene change closes it.

#include <memory>
#include <string>
#include <vector>

#include "app/SingletonPerfect.h"
#include "engine/core/Object.h"

class BowlingScript;

namespace engine {
class Database;
class GameObject;
}

class MyGameServicesScript : public SingletonPerfect<MyGameServicesScript> {
 public:
  static MyGameServicesScript& Instance() { return *mInstance(); }

  MyGameServicesScript();
  ~MyGameServicesScript() override;
  void Awake() override;
  /// Keeps an open screen fitted to the window when its size changes.
  void Update() override;

  /// Opens the database (again, after a failure); true when the services are initialized.
  bool Initialize();
  bool IsInitialized() const { return db_ != nullptr; }

  /// Adds `score` (by `playerName`) to the named leaderboard; dropped with a log line when uninitialized.
  void ReportScore(const std::string& leaderboardName, int score, const std::string& playerName = "");
  /// Unlocks the named achievement once (a later unlock keeps the first date); silently dropped
  /// when uninitialized.
  void UnlockAchievement(const std::string& name);
  /// Opens the leaderboard screen (and logs what it shows) at the first location, in the main
  /// menu's order, that has scores; uninitialized, it starts the initialization instead and shows
  /// nothing, so the next call shows the screen.
  void ShowLeaderboardUI();
  /// Opens the achievements screen (and logs it); uninitialized, the same as ShowLeaderboardUI.
  void ShowAchievementUI();
  /// True while one of the screens is open over the current scene.
  bool IsScreenShown() const;
  /// Closes the open screen (nothing when none is); a match it paused goes on.
  void CloseScreen();
  /// The leaderboard's arrows: the next or previous location (round the ten).
  void ShowNextLeaderboard();
  void ShowPreviousLeaderboard();
  /// The name of the leaderboard the open screen shows ("Beach Location"); empty when it shows none.
  std::string ShownLeaderboard() const;
  /// The ten leaderboards in the order of the main menu's locations, with their title keys.
  struct LeaderboardPage {
    std::string leaderboard;  ///< "Undersea Location"
    std::string titleKey;     ///< localisation key of the location's name
  };
  static const std::vector<LeaderboardPage>& LeaderboardPages();
  /// Where the screens' root stands: far from any scene's interface, so neither UI camera sees the other's widgets.
  static constexpr float kScreenX = 1000.0f;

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
  enum class Panel { Leaderboard, Achievements };
  /// A fresh screen showing `panel`; false (logged) when the template cannot be made.
  bool OpenScreen(Panel panel);
  void FillLeaderboard();
  void FillAchievements();
  void FitToScreen();

  std::unique_ptr<engine::Database> db_;
  engine::Ref<engine::GameObject> screen_;
  Panel panel_ = Panel::Leaderboard;
  int page_ = 0;                          // index into LeaderboardPages()
  engine::Ref<BowlingScript> pausedMatch_;  // the match the screen paused, to go on when it closes
  int fittedWidth_ = 0, fittedHeight_ = 0;  // the screen size the panels were fitted to
};
