#include "app/MyGameServicesScript.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <system_error>

#include <glm/gtc/quaternion.hpp>

#include "app/Constants.h"
#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signals.h"
#include "engine/core/Transform.h"
#include "engine/platform/Database.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "match/BowlingScript.h"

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

// ---- the screens ----

constexpr const char* kScreenTemplate = "services_screen";
constexpr float kPanelWidth = 680.0f, kPanelHeight = 930.0f;  // virtual pixels, as in the template
constexpr float kScreenMargin = 12.0f;                         // virtual pixels kept free at each edge

// Column widths (virtual pixels) that the code-set texts must keep within.
constexpr float kLocationWidth = 420.0f, kNameWidth = 300.0f, kScoreWidth = 96.0f, kDateWidth = 150.0f;
constexpr float kAchievementTextWidth = 460.0f;
constexpr float kTitleWidth = 440.0f;  // between the close button and its mirror image

const glm::vec4 kWhite{1.0f}, kGold{1.0f, 0.85f, 0.3f, 1.0f}, kLight{0.78f, 0.84f, 1.0f, 1.0f};
const glm::vec4 kSilver{0.86f, 0.88f, 0.94f, 1.0f}, kBronze{0.92f, 0.62f, 0.36f, 1.0f};
const glm::vec4 kDimText{0.55f, 0.6f, 0.72f, 1.0f}, kDimBadge{0.3f, 0.34f, 0.44f, 1.0f};

engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform().Find(path);
  if (!t) engine::Log::Warning("Services screen: no object \"" + path + "\" in its template");
  return t ? &t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::GameObject* root, const std::string& path) {
  engine::GameObject* o = Child(root, path);
  return o ? o->GetComponent<T>() : nullptr;
}

// The length in bytes of the UTF-8 text without its last character.
size_t WithoutLastCharacter(const std::string& text) {
  size_t n = text.empty() ? 0 : text.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Shows `text` within `width` virtual pixels: in a smaller font first (down to `smallest` times
// `fontSize`), and only when that is not enough, cut short with an ellipsis. Player names and
// translations of any length never run into the next column.
void FitText(engine::Label* label, const std::string& text, float fontSize, float width, float smallestPart = 0.6f) {
  if (!label) return;
  label->fontSize = fontSize;
  label->SetText(text);
  const float smallest = fontSize * smallestPart;
  for (int i = 0; i < 4; ++i) {
    float w = label->ContentSize().x;
    if (w <= width || label->fontSize <= smallest) break;
    label->fontSize = std::max(smallest, label->fontSize * width / w * 0.98f);
  }
  if (label->ContentSize().x <= width) return;
  std::string cut = text;
  while (!cut.empty()) {
    cut.erase(WithoutLastCharacter(cut));
    label->SetText(cut + "\u2026");
    if (label->ContentSize().x <= width) return;
  }
}

void SetText(engine::Label* label, const std::string& text, const glm::vec4& color) {
  if (!label) return;
  label->SetText(text);
  label->color = color;
}

void SetActive(engine::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The date part of a stored "YYYY-MM-DD HH:MM:SS".
std::string Day(const std::string& date) { return date.substr(0, 10); }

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
  const std::vector<LeaderboardPage>& pages = LeaderboardPages();
  page_ = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!TopScores(pages[i].leaderboard, 1).empty()) {
      page_ = static_cast<int>(i);
      break;
    }
  }
  OpenScreen(Panel::Leaderboard);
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
  OpenScreen(Panel::Achievements);
  std::string text = "Achievements:";
  for (const AchievementState& a : Achievements())
    text += "\n  " + a.name + (a.unlocked ? "  unlocked " + a.date : "  locked");
  engine::Log::Info(text);
}

const std::vector<MyGameServicesScript::LeaderboardPage>& MyGameServicesScript::LeaderboardPages() {
  static const std::vector<LeaderboardPage> pages = [] {
    // The main menu's location buttons, in their order.
    const std::pair<std::string_view, const char*> order[] = {
        {Constants::Undersea_scene, "UNDERSEA LOCATION"},
        {Constants::Beach_scene, "BEACH LOCATION"},
        {Constants::Garden_scene, "GARDEN LOCATION"},
        {Constants::Dome_scene, "DOME LOCATION"},
        {Constants::Camping_scene, "CAMPING LOCATION"},
        {Constants::Desert_scene, "DESERT LOCATION"},
        {Constants::Space_scene, "SPACE LOCATION"},
        {Constants::Space_challenge_scene, "SPACE CHALLENGE LOCATION"},
        {Constants::Sky_island_scene, "SKY ISLAND LOCATION"},
        {Constants::Scific_scene, "SCIFI LOCATION"},
    };
    std::vector<LeaderboardPage> out;
    for (const auto& [scene, key] : order)
      for (const Manager::ScoreSlot& slot : Manager::ScoreSlots())
        if (slot.scene == scene) out.push_back({std::string(slot.leaderboard), key});
    return out;
  }();
  return pages;
}

bool MyGameServicesScript::IsScreenShown() const { return screen_.get() != nullptr; }

std::string MyGameServicesScript::ShownLeaderboard() const {
  if (!IsScreenShown() || panel_ != Panel::Leaderboard) return "";
  return LeaderboardPages()[static_cast<size_t>(page_)].leaderboard;
}

void MyGameServicesScript::CloseScreen() {
  if (engine::GameObject* screen = screen_.get()) {
    screen->SetActive(false);  // gone from view and from the pointer at once; destroyed at the frame's end
    engine().Destroy(screen);
  }
  screen_.reset();
  if (BowlingScript* match = pausedMatch_.get()) match->Pause(false);
  pausedMatch_.reset();
}

void MyGameServicesScript::ShowNextLeaderboard() {
  if (!IsScreenShown() || panel_ != Panel::Leaderboard) return;
  page_ = (page_ + 1) % static_cast<int>(LeaderboardPages().size());
  FillLeaderboard();
}

void MyGameServicesScript::ShowPreviousLeaderboard() {
  if (!IsScreenShown() || panel_ != Panel::Leaderboard) return;
  int n = static_cast<int>(LeaderboardPages().size());
  page_ = (page_ + n - 1) % n;
  FillLeaderboard();
}

bool MyGameServicesScript::OpenScreen(Panel panel) {
  // A match under the screen stays paused until it closes; one paused before stays paused after.
  BowlingScript* match = Utils::getBowlingScript();
  BowlingScript* pausedBefore = pausedMatch_.get();
  pausedMatch_.reset();  // the screen replaced keeps the match paused for the new one
  CloseScreen();
  engine::GameObject* screen =
      engine().Instantiate(kScreenTemplate, glm::vec3(kScreenX, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!screen) {
    engine::Log::Warning("Services screen not shown: the template \"" + std::string(kScreenTemplate) +
                         "\" cannot be made");
    if (pausedBefore) pausedBefore->Pause(false);
    return false;
  }
  screen_ = screen;
  panel_ = panel;
  if (pausedBefore) {
    pausedMatch_ = pausedBefore;
  } else if (match && !match->IsPause()) {
    match->Pause(true);
    pausedMatch_ = match;
  }

  FitToScreen();

  auto bind = [&](const std::string& path, std::function<void()> action) {
    if (auto* button = ChildComponent<engine::Button>(screen, path)) button->AddListener(std::move(action));
  };
  bind("Leaderboard/Close", [this] { CloseScreen(); });
  bind("Leaderboard/Next", [this] { ShowNextLeaderboard(); });
  bind("Leaderboard/Prev", [this] { ShowPreviousLeaderboard(); });
  bind("Achievements/Close", [this] { CloseScreen(); });

  SetActive(Child(screen, "Leaderboard"), panel == Panel::Leaderboard);
  SetActive(Child(screen, "Achievements"), panel == Panel::Achievements);
  if (panel == Panel::Leaderboard)
    FillLeaderboard();
  else
    FillAchievements();
  engine().signals().Raise(panel == Panel::Leaderboard ? "leaderboard-shown" : "achievements-shown");
  return true;
}

void MyGameServicesScript::Update() {
  const engine::Screen& s = engine().screen();
  if (screen_ && (s.width != fittedWidth_ || s.height != fittedHeight_)) FitToScreen();
}

void MyGameServicesScript::FitToScreen() {
  // Both panels fit the screen's width (a tall, narrow phone shows them a little smaller).
  const engine::Screen& s = engine().screen();
  fittedWidth_ = s.width;
  fittedHeight_ = s.height;
  float aspect = s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 9.0f / 16.0f;
  float widthPixels = engine::UiRoot::kVirtualHeight * aspect;
  float scale = std::min({1.0f, (widthPixels - 2.0f * kScreenMargin) / kPanelWidth,
                          (engine::UiRoot::kVirtualHeight - 2.0f * kScreenMargin) / kPanelHeight});
  for (const char* name : {"Leaderboard", "Achievements"})
    if (engine::GameObject* p = Child(screen_.get(), name)) p->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void MyGameServicesScript::FillLeaderboard() {
  engine::GameObject* screen = screen_.get();
  if (!screen) return;
  const std::vector<LeaderboardPage>& pages = LeaderboardPages();
  const LeaderboardPage& page = pages[static_cast<size_t>(page_)];
  const engine::Localization& text = engine().localization();
  FitText(ChildComponent<engine::Label>(screen, "Leaderboard/Title"), text.Get("LEADERBOARD TITLE"), 52.0f, kTitleWidth);
  FitText(ChildComponent<engine::Label>(screen, "Leaderboard/Location"), text.Get(page.titleKey), 40.0f,
          kLocationWidth);
  SetText(ChildComponent<engine::Label>(screen, "Leaderboard/Page"),
          std::to_string(page_ + 1) + " / " + std::to_string(pages.size()), kLight);

  std::vector<LeaderboardEntry> top = TopScores(page.leaderboard, 10);
  SetActive(Child(screen, "Leaderboard/Empty"), top.empty());
  for (int i = 0; i < 10; ++i) {
    const std::string row = "Leaderboard/Rows/Row" + std::to_string(i + 1);
    engine::GameObject* line = Child(screen, row);
    if (!line) continue;
    line->SetActive(i < static_cast<int>(top.size()));
    if (i >= static_cast<int>(top.size())) continue;
    const LeaderboardEntry& e = top[static_cast<size_t>(i)];
    const glm::vec4& medal = i == 0 ? kGold : i == 1 ? kSilver : i == 2 ? kBronze : kWhite;
    SetText(ChildComponent<engine::Label>(screen, row + "/Rank"), std::to_string(i + 1), medal);
    // Half size still fits twenty of the widest letters: every name the game accepts shows whole.
    FitText(ChildComponent<engine::Label>(screen, row + "/Name"), e.player, 30.0f, kNameWidth, 0.5f);
    FitText(ChildComponent<engine::Label>(screen, row + "/Score"), std::to_string(e.score), 30.0f, kScoreWidth);
    FitText(ChildComponent<engine::Label>(screen, row + "/Date"), Day(e.date), 24.0f, kDateWidth);
    // Every other line on a faint stripe, to follow a line across.
    if (auto* stripe = line->GetComponent<engine::Sprite>()) stripe->color.w = i % 2 == 0 ? 0.08f : 0.0f;
  }
}

void MyGameServicesScript::FillAchievements() {
  engine::GameObject* screen = screen_.get();
  if (!screen) return;
  const engine::Localization& text = engine().localization();
  FitText(ChildComponent<engine::Label>(screen, "Achievements/Title"), text.Get("ACHIEVEMENTS TITLE"), 52.0f,
          kTitleWidth);
  std::vector<AchievementState> states = Achievements();
  for (size_t i = 0;; ++i) {
    const std::string item = "Achievements/Items/Item" + std::to_string(i + 1);
    if (!screen->transform().Find(item)) break;
    engine::GameObject* o = Child(screen, item);
    o->SetActive(i < states.size());
    if (i >= states.size()) continue;
    const AchievementState& a = states[i];
    int strikes = 0;  // the fewest strikes that earn it
    while (strikes < 12 && Manager::AchievementFor(strikes) != a.name) ++strikes;
    FitText(ChildComponent<engine::Label>(screen, item + "/Name"), text.Get(Upper(a.name)), 36.0f,
            kAchievementTextWidth);
    FitText(ChildComponent<engine::Label>(screen, item + "/Goal"),
            Replace(text.Get("{N} STRIKES IN ONE GAME"), "{N}", std::to_string(strikes)), 26.0f, kAchievementTextWidth);
    FitText(ChildComponent<engine::Label>(screen, item + "/State"),
            a.unlocked ? text.Get("UNLOCKED") + "  " + Day(a.date) : text.Get("LOCKED"), 24.0f, kAchievementTextWidth);
    // Locked ones are dimmed: a grey badge without its tick, grey texts.
    if (auto* l = ChildComponent<engine::Label>(screen, item + "/Name")) l->color = a.unlocked ? kWhite : kDimText;
    if (auto* l = ChildComponent<engine::Label>(screen, item + "/Goal")) l->color = a.unlocked ? kLight : kDimText;
    if (auto* l = ChildComponent<engine::Label>(screen, item + "/State")) l->color = a.unlocked ? kGold : kDimText;
    if (auto* badge = ChildComponent<engine::Sprite>(screen, item + "/Badge")) badge->color = a.unlocked ? kGold : kDimBadge;
    if (auto* icon = ChildComponent<engine::Sprite>(screen, item + "/Badge/Icon"))
      icon->color = a.unlocked ? glm::vec4(0.45f, 0.3f, 0.05f, 1.0f) : glm::vec4(0.5f, 0.54f, 0.64f, 1.0f);
    if (auto* panel = o->GetComponent<engine::Sprite>()) panel->color.w = a.unlocked ? 0.55f : 0.25f;
    SetActive(Child(screen, item + "/Tick"), a.unlocked);
  }
}
