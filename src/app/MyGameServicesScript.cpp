#include "app/MyGameServicesScript.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Database.h"

namespace {

// Each entry brings the file one version forward; a released one is never changed, only followed.
const std::vector<std::string>& Schema() {
  static const std::vector<std::string> migrations = {
      "CREATE TABLE leaderboard_entries ("
      "  id INTEGER PRIMARY KEY,"
      "  leaderboard TEXT NOT NULL,"
      "  player TEXT NOT NULL,"
      "  score INTEGER NOT NULL,"
      "  date TEXT NOT NULL);"
      "CREATE INDEX leaderboard_entries_by_score ON leaderboard_entries (leaderboard, score DESC, id);"
      "CREATE TABLE achievements ("
      "  name TEXT PRIMARY KEY,"
      "  date TEXT NOT NULL);",
  };
  return migrations;
}

std::string NowUtc() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc) == 0) return "unknown";
  return text;
}

std::string Text(const engine::Database::Value& value) {
  const std::string* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

int64_t Number(const engine::Database::Value& value) {
  const int64_t* n = std::get_if<int64_t>(&value);
  return n ? *n : 0;
}

}  // namespace

MyGameServicesScript::MyGameServicesScript() = default;
MyGameServicesScript::~MyGameServicesScript() = default;

void MyGameServicesScript::Awake() { Initialize(); }

const std::vector<std::string>& MyGameServicesScript::AchievementNames() {
  static const std::vector<std::string> names = {"Good Start", "Skilful", "Talented", "Master"};
  return names;
}

bool MyGameServicesScript::Initialize() {
  if (db_) return true;
  const std::filesystem::path& dir = engine().config().paths.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string error;
  db_ = engine::Database::Open(dir / "services.db", Schema(), &error);
  if (!db_) {
    engine::Log::Warning("Game services not initialized: " + error);
    return false;
  }
  engine::Log::Info("Game services initialized");
  return true;
}

void MyGameServicesScript::ReportScore(const std::string& leaderboardName, int score, const std::string& playerName) {
  if (!db_) {
    engine::Log::Info("You need to initialize the module first.");
    return;
  }
  std::string error;
  engine::Database::Transaction tx(*db_);
  bool ok = tx.Ok() && db_->Run("INSERT INTO leaderboard_entries (leaderboard, player, score, date) "
                                "VALUES (?1, ?2, ?3, ?4)",
                                {leaderboardName, playerName, int64_t{score}, NowUtc()}, &error) &&
            tx.Commit(&error);
  if (!ok) {
    engine::Log::Warning("Score " + std::to_string(score) + " not reported to leaderboard \"" + leaderboardName +
                         "\": " + (tx.Ok() ? error : tx.Error()));
    return;
  }
  engine::Log::Info("Alert - Reported score " + std::to_string(score) + " to leaderboard \"" + leaderboardName + "\".");
}

void MyGameServicesScript::UnlockAchievement(const std::string& name) {
  if (!db_) return;
  std::string error;
  engine::Database::Transaction tx(*db_);
  // An achievement unlocked again keeps the date it was first earned.
  bool ok = tx.Ok() &&
            db_->Run("INSERT OR IGNORE INTO achievements (name, date) VALUES (?1, ?2)", {name, NowUtc()}, &error) &&
            tx.Commit(&error);
  if (!ok) engine::Log::Warning("Achievement \"" + name + "\" not unlocked: " + (tx.Ok() ? error : tx.Error()));
}

std::vector<MyGameServicesScript::LeaderboardEntry> MyGameServicesScript::TopScores(const std::string& leaderboardName,
                                                                                    int count) {
  std::vector<LeaderboardEntry> entries;
  if (!db_) return entries;
  std::vector<engine::Database::Row> rows;
  std::string error;
  if (!db_->Run("SELECT player, score, date FROM leaderboard_entries WHERE leaderboard = ?1 "
                "ORDER BY score DESC, id ASC LIMIT ?2",
                {leaderboardName, int64_t{count}}, &rows, &error)) {
    engine::Log::Warning("Leaderboard \"" + leaderboardName + "\" cannot be read: " + error);
    return entries;
  }
  for (const auto& row : rows) entries.push_back({Text(row[0]), static_cast<int>(Number(row[1])), Text(row[2])});
  return entries;
}

std::vector<std::string> MyGameServicesScript::Leaderboards() {
  std::vector<std::string> names;
  if (!db_) return names;
  std::vector<engine::Database::Row> rows;
  std::string error;
  if (!db_->Run("SELECT DISTINCT leaderboard FROM leaderboard_entries ORDER BY leaderboard", {}, &rows, &error)) {
    engine::Log::Warning("Leaderboards cannot be read: " + error);
    return names;
  }
  for (const auto& row : rows) names.push_back(Text(row[0]));
  return names;
}

std::vector<MyGameServicesScript::AchievementState> MyGameServicesScript::Achievements() {
  std::vector<AchievementState> states;
  for (const std::string& name : AchievementNames()) states.push_back({name, false, ""});
  if (!db_) return states;
  std::vector<engine::Database::Row> rows;
  std::string error;
  for (AchievementState& state : states) {
    if (!db_->Run("SELECT date FROM achievements WHERE name = ?1", {state.name}, &rows, &error)) {
      engine::Log::Warning("Achievements cannot be read: " + error);
      break;
    }
    if (!rows.empty()) {
      state.unlocked = true;
      state.date = Text(rows[0][0]);
    }
  }
  return states;
}

void MyGameServicesScript::ShowLeaderboardUI() {
  if (!db_) {
    Initialize();  // the screen waits for the next press
    return;
  }
  std::vector<std::string> boards = Leaderboards();
  if (boards.empty()) engine::Log::Info("Leaderboards: no scores yet");
  for (const std::string& board : boards) {
    std::string text = "Leaderboard \"" + board + "\":";
    int rank = 0;
    for (const LeaderboardEntry& e : TopScores(board))
      text += "\n  " + std::to_string(++rank) + ". " + e.player + "  " + std::to_string(e.score) + "  " + e.date;
    engine::Log::Info(text);
  }
}

void MyGameServicesScript::ShowAchievementUI() {
  if (!db_) {
    Initialize();
    return;
  }
  std::string text = "Achievements:";
  for (const AchievementState& a : Achievements())
    text += "\n  " + a.name + (a.unlocked ? "  unlocked " + a.date : "  locked");
  engine::Log::Info(text);
}
