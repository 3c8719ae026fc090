// The game services' leaderboard and achievement screens, opened over a menu scene or a match:
// what they show from the database, their arrows and close buttons, that presses never reach the
// scene under them, and that a scene change takes them away.

#include "app/MyGameServicesScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signals.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "match/BowlingScript.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A menu of one UI root whose one big button lies under where the screens open.
constexpr const char* kMenu = R"({"objects": [{"name": "MenuUI", "components": [{"type": "UiRoot"}], "children": [
  {"name": "Big", "components": [{"type": "Button", "size": [700, 1200]}]}]}]})";

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx, so masking with
// 0xC0 gives 0x80 for them and they are skipped. "Zoë" takes four bytes and counts as 3.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Shared base of all the tests here, the parameterized ones included. It owns a whole game with
// its own asset and data folders, and the helpers below look everything up again on each call.
// Nothing found before a restart or a scene change is therefore kept by accident.
class ServicesScreens : public ::testing::Test {
 protected:
  // The default is a 540 x 960 window without video, enough for layout, input and state. Tests
  // that read pixels pass another video mode, and the layout tests pass other sizes.
  explicit ServicesScreens(int width = 540, int height = 960, engine::Video video = engine::Video::None)
      : game(false, 1, video, width, height) {
    // The game gets its own copy of the real assets.
    fs::copy(TENPIN_ASSET_DIR, game.assets().path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The engine read its (empty) asset folder before the copy.
    engine().materials().LoadDefinitions((game.assets().path() / "materials.json").string());
    engine().localization().Load((game.assets().path() / "localization.json").string());
    // The tests compare texts with English literals such as "BEACH" and "LOCKED", so the language
    // is fixed here.
    engine().localization().SetLanguage("English");
  }

  engine::Engine& engine() { return game.engine(); }
  MyGameServicesScript& services() { return MyGameServicesScript::Instance(); }

  // Opens the menu and counts clicks on its big button. The listener belongs to the button of the
  // scene just loaded, so it has to be added after each load, while menuClicks keeps its value
  // from one load to the next.
  void LoadMenu() {
    game.WriteScene("Menu", kMenu);
    game.Load("Menu");
    game.RunFrames(1);
    engine().Find("MenuUI/Big")->GetComponent<engine::Button>()->AddListener([this] { ++menuClicks; });
  }

  // Null when no screen is open, which several tests check directly.
  GameObject* Screen() { return engine().Find("ServicesScreen"); }
  // An object of the open screen by its path below the screen's root, active or not.
  GameObject* Obj(const std::string& path) {
    // Without a screen, or with an unknown path, the expectation fails and null comes back, so the
    // helpers built on this also report a mistyped path instead of passing quietly.
    GameObject* screen = Screen();
    engine::Transform* t = screen ? screen->transform().Find(path) : nullptr;
    EXPECT_TRUE(t) << path;
    return t ? &t->gameObject() : nullptr;
  }
  engine::Label* Lab(const std::string& path) {
    GameObject* o = Obj(path);
    return o ? o->GetComponent<engine::Label>() : nullptr;
  }
  std::string Text(const std::string& path) {
    engine::Label* l = Lab(path);
    return l ? l->text() : "<none>";
  }
  // Looks at the whole chain of parents: a row counts as hidden when its panel is inactive, even
  // if the row itself is on. A path that does not exist fails the test in Obj, so
  // EXPECT_FALSE(Shown(...)) cannot pass on a wrong name.
  bool Shown(const std::string& path) {
    GameObject* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  // Projects with the camera of the services screen, not the scene's, so it only fits objects of
  // that screen. The screen must be open and the object must exist, as both are dereferenced.
  glm::vec2 ScreenPoint(GameObject* o) {
    auto* root = Screen()->GetComponent<engine::UiRoot>();
    return glm::vec2(root->camera()->WorldToScreenPoint(o->transform().position()));
  }
  // The press and the release each get a frame of their own, at the same point. On return both
  // have been handled, and the caller can check the result at once.
  void Tap(glm::vec2 p) {
    engine().input().PushPress(p);
    game.RunFrames(1);
    engine().input().PushRelease(p);
    game.RunFrames(1);
  }
  // The assertion only leaves this helper, not the test that called it. It stops before
  // ScreenPoint would use a screen that is not there.
  void Click(const std::string& path) {
    ASSERT_TRUE(Screen()) << "no screen to click " << path;
    Tap(ScreenPoint(Obj(path)));
  }
  std::string Loc(const std::string& key) { return engine().localization().Get(key); }

  testing_support::TestGame game;
  // Clicks that reached the menu under the screen. It should stay unchanged for as long as a
  // services screen is open.
  int menuClicks = 0;
};

// ---- uninitialized services ----

void NotADatabase(const fs::path& file) {
  // Fills the file with 3000 '#' characters, so that a file is present under the database's name
  // but holds no database.
  FILE* f = std::fopen(file.c_str(), "wb");
  std::string text(3000, '#');
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Runs the same steps once for each of the two screens. The broken database keeps the services
// uninitialized when the menu loads. The first press then only initializes them, and it takes a
// second press to open the screen.
TEST_F(ServicesScreens, UninitializedTheFirstPressStartsTheServicesAndTheNextOneShows) {
  for (bool achievements : {false, true}) {
    SCOPED_TRACE(achievements ? "achievements" : "leaderboard");
    game.Restart();
    // The first pass leaves its files behind, so the folder is emptied before the broken database
    // is written. The second pass then starts from the same state as the first.
    for (const auto& e : fs::directory_iterator(game.data().path())) fs::remove_all(e.path());
    NotADatabase(game.data().path() / "services.db");
    // The texts are loaded again after the restart, as the fixture's constructor did for the first
    // start.
    engine().localization().Load((game.assets().path() / "localization.json").string());
    LoadMenu();
    ASSERT_FALSE(services().IsInitialized());
    auto press = [&] { achievements ? services().ShowAchievementUI() : services().ShowLeaderboardUI(); };
    press();
    game.RunFrames(1);
    EXPECT_TRUE(services().IsInitialized()) << "the press starts the services";
    EXPECT_FALSE(services().IsScreenShown());
    EXPECT_FALSE(Screen());
    press();
    game.RunFrames(1);
    EXPECT_TRUE(services().IsScreenShown());
    ASSERT_TRUE(Screen());
    EXPECT_TRUE(Shown(achievements ? "Achievements" : "Leaderboard"));
    EXPECT_FALSE(Shown(achievements ? "Leaderboard" : "Achievements"));
  }
}

// ---- the leaderboard ----

TEST_F(ServicesScreens, TheLeaderboardShowsTheBestTenWithNamesAndDates) {
  LoadMenu();
  // Twelve scores for ten rows: 45 (p3) and 10 (p6) must drop out. The two 120s, from p1 and p4,
  // check that equal scores keep the order in which they were reported.
  const int scores[] = {90, 120, 300, 45, 120, 200, 10, 150, 180, 60, 75, 250};
  for (int i = 0; i < 12; ++i) services().ReportScore("Beach Location", scores[i], "p" + std::to_string(i));
  engine::LogCapture log;
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  EXPECT_TRUE(log.Contains("Leaderboard \"Beach Location\":")) << "the log line stays";
  ASSERT_TRUE(services().IsScreenShown());
  // The undersea board comes first in the menu's order but has no entries: the beach is shown.
  EXPECT_EQ(services().ShownLeaderboard(), "Beach Location");
  EXPECT_EQ(Text("Leaderboard/Location"), "BEACH");
  // The page is the board's place in the menu's order counted from one; the beach is second of
  // ten.
  EXPECT_EQ(Text("Leaderboard/Page"), "2 / 10");
  EXPECT_FALSE(Shown("Leaderboard/Empty"));
  const std::vector<std::pair<int, std::string>> want = {{300, "p2"}, {250, "p11"}, {200, "p5"}, {180, "p8"},
                                                         {150, "p7"}, {120, "p1"},  {120, "p4"}, {90, "p0"},
                                                         {75, "p10"}, {60, "p9"}};
  // The dates depend on when the test runs, so the expected ones come from the service itself. A
  // row shows only the first ten characters of the stored date.
  auto top = services().TopScores("Beach Location");
  for (size_t i = 0; i < want.size(); ++i) {
    const std::string row = "Leaderboard/Rows/Row" + std::to_string(i + 1);
    SCOPED_TRACE(row);
    EXPECT_TRUE(Shown(row));
    EXPECT_EQ(Text(row + "/Rank"), std::to_string(i + 1));
    EXPECT_EQ(Text(row + "/Name"), want[i].second);
    EXPECT_EQ(Text(row + "/Score"), std::to_string(want[i].first));
    EXPECT_EQ(Text(row + "/Date"), top[i].date.substr(0, 10));
    EXPECT_EQ(Text(row + "/Date").size(), 10u);
  }
}

TEST_F(ServicesScreens, TheArrowsGoThroughTheTenLocationsInTheMenusOrder) {
  LoadMenu();
  services().ReportScore("Dome Location", 111, "domer");
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  EXPECT_EQ(services().ShownLeaderboard(), "Dome Location");
  EXPECT_EQ(Text("Leaderboard/Rows/Row1/Name"), "domer");
  // A board with a single entry hides the rows it does not need.
  EXPECT_FALSE(Shown("Leaderboard/Rows/Row2"));

  const std::vector<std::string> order = {"Undersea Location", "Beach Location",          "Garden Location",
                                          "Dome Location",     "Camping Location",        "Desert Location",
                                          "Space Location",    "Space Challenge Location", "Sky Island Location",
                                          "Scifi Location"};
  std::vector<std::string> seen;
  // The dome is at index 3, so press i should show index (3 + i + 1) % 10. The first press gives
  // 4, the seventh wraps to 0 and the tenth is back at 3.
  for (int i = 0; i < 10; ++i) {
    Click("Leaderboard/Next");
    seen.push_back(services().ShownLeaderboard());
    if (seen.back() != "Dome Location") {
      EXPECT_TRUE(Shown("Leaderboard/Empty")) << seen.back();
      EXPECT_FALSE(Shown("Leaderboard/Rows/Row1")) << seen.back();
      EXPECT_EQ(Text("Leaderboard/Empty"), Loc("NO SCORES YET"));
    }
  }
  const std::vector<std::string> want = {order[4], order[5], order[6], order[7], order[8],
                                         order[9], order[0], order[1], order[2], order[3]};
  EXPECT_EQ(seen, want) << "the next arrow goes round all ten";
  // The tenth press ended on the dome again, which has a score, so the empty line shown for the
  // other nine must be gone.
  EXPECT_FALSE(Shown("Leaderboard/Empty"));
  Click("Leaderboard/Prev");
  EXPECT_EQ(services().ShownLeaderboard(), "Garden Location");
  EXPECT_EQ(Text("Leaderboard/Location"), "GARDEN");
  // From the garden at index 2, three steps back go 1, 0 and then round to 9. The name and text
  // are checked without running a frame, so the change has to take effect within the call.
  services().ShowPreviousLeaderboard();
  services().ShowPreviousLeaderboard();
  services().ShowPreviousLeaderboard();
  EXPECT_EQ(services().ShownLeaderboard(), "Scifi Location") << "back from the first comes the last";
  EXPECT_EQ(Text("Leaderboard/Location"), "SCI-FI");
  // The arrows were pressed with real taps above the menu's button, and none of them may have
  // counted there.
  EXPECT_EQ(menuClicks, 0);
}

// With no board to prefer, the screen falls back to the first in the menu's order and hides all
// ten rows.
TEST_F(ServicesScreens, WithNoScoresAtAllTheFirstLocationShowsItsEmptyLine) {
  LoadMenu();
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  EXPECT_EQ(services().ShownLeaderboard(), "Undersea Location");
  EXPECT_EQ(Text("Leaderboard/Location"), "UNDERSEA");
  EXPECT_TRUE(Shown("Leaderboard/Empty"));
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(Shown("Leaderboard/Rows/Row" + std::to_string(i)));
}

TEST_F(ServicesScreens, NamesWithQuotesAndSemicolonsShowIntactAndLongOnesStayInTheirColumn) {
  LoadMenu();
  const std::vector<std::string> names = {
      "O'Neil \"Lefty\"; Bob!",            // 20 characters of quotes and semicolons
      "WWWWWWWWWWWWWWWWWWWW",              // 20 of the widest letter
      "Zoë «Ж»; 名前 \"x\";';--",           // 20 characters beyond ASCII
      "A name far longer than the game would ever accept",  // from elsewhere: cut short
  };
  // Checks the test data itself: these three names must be exactly 20 characters long to try the
  // longest name expected to show uncut. The third has more bytes than characters, so size() would
  // not do.
  ASSERT_EQ(CodePoints(names[0]), 20u);
  ASSERT_EQ(CodePoints(names[1]), 20u);
  ASSERT_EQ(CodePoints(names[2]), 20u);
  // Falling scores, 200 down to 197, keep the names in list order, so names[i] lands in row i + 1.
  int score = 200;
  for (const std::string& n : names) services().ReportScore("Beach Location", score--, n);
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string row = "Leaderboard/Rows/Row" + std::to_string(i + 1);
    SCOPED_TRACE(row);
    std::string shown = Text(row + "/Name");
    if (i < 3) {
      EXPECT_EQ(shown, names[i]);
    } else {
      EXPECT_NE(shown, names[i]);
      // Searching backwards from position 0 can only match at the start, so this tests for a
      // prefix.
      EXPECT_EQ(shown.rfind("A name far", 0), 0u) << shown;
      // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes of the
      // string.
      EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
    }
    // The drawn rectangles are compared, as a character count says nothing about width: twenty W's
    // are far wider than twenty ordinary letters.
    engine::Rect name = Lab(row + "/Name")->ScreenRect(), points = Lab(row + "/Score")->ScreenRect();
    EXPECT_LT(name.x + name.width, points.x) << "the name runs into the score";
  }
}

// ---- the achievements ----

TEST_F(ServicesScreens, AchievementsShowTheirLockedOrUnlockedStateFromTheDatabase) {
  LoadMenu();
  services().UnlockAchievement("Skilful");
  services().UnlockAchievement("Master");
  game.Restart();  // read back from the file
  engine().localization().Load((game.assets().path() / "localization.json").string());
  LoadMenu();
  services().ShowAchievementUI();
  game.RunFrames(1);
  ASSERT_TRUE(Shown("Achievements"));
  const auto states = services().Achievements();
  const char* names[] = {"GOOD START", "SKILFUL", "TALENTED", "MASTER"};
  const int strikes[] = {2, 5, 8, 10};
  for (int i = 0; i < 4; ++i) {
    const std::string item = "Achievements/Items/Item" + std::to_string(i + 1);
    SCOPED_TRACE(item);
    // Items keep a fixed order whatever is unlocked; Skilful and Master, unlocked above, are at
    // indexes 1 and 3.
    bool unlocked = i == 1 || i == 3;
    ASSERT_EQ(states[i].unlocked, unlocked);
    EXPECT_EQ(Text(item + "/Name"), Loc(names[i]));
    EXPECT_EQ(Text(item + "/Goal"), std::to_string(strikes[i]) + " STRIKES IN ONE GAME");
    EXPECT_EQ(Shown(item + "/Tick"), unlocked);
    if (unlocked) {
      EXPECT_EQ(Text(item + "/State"), "UNLOCKED  " + states[i].date.substr(0, 10));
    } else {
      EXPECT_EQ(Text(item + "/State"), "LOCKED");
    }
    // Locked ones are dimmed: greyer than the unlocked ones' white names.
    float brightness = Lab(item + "/Name")->color.x;
    // Checks both directions: an unlocked name must have full red, exactly 1.0, and a locked one
    // must not.
    EXPECT_EQ(brightness == 1.0f, unlocked);
  }
}

// ---- closing, and presses that never fall through ----

TEST_F(ServicesScreens, CloseButtonAndCloseScreenTakeTheScreenAwayAndNoPressFallsThrough) {
  LoadMenu();
  GameObject* big = engine().Find("MenuUI/Big");
  auto* menuRoot = engine().Find("MenuUI")->GetComponent<engine::UiRoot>();
  // The menu's own camera gives the button's place in the window. ScreenPoint cannot be used here,
  // as it needs an open services screen.
  glm::vec2 centre(menuRoot->camera()->WorldToScreenPoint(big->transform().position()));
  // Shows that a tap at this point does reach the menu's button. Without this, an unchanged count
  // later would prove nothing.
  Tap(centre);
  ASSERT_EQ(menuClicks, 1) << "the menu's button works before";

  for (const char* path : {"Leaderboard/Close", "Achievements/Close"}) {
    SCOPED_TRACE(path);
    bool leaderboard = std::string(path).rfind("Leaderboard", 0) == 0;
    leaderboard ? services().ShowLeaderboardUI() : services().ShowAchievementUI();
    game.RunFrames(1);
    ASSERT_TRUE(services().IsScreenShown());
    // Taps on the panel, beside it and in the screen's corners all stay with the screen.
    for (glm::vec2 p : {centre, glm::vec2(5.0f, 5.0f), glm::vec2(535.0f, 955.0f), glm::vec2(270.0f, 30.0f)}) Tap(p);
    if (leaderboard) {
      // Next and then Prev, so that presses on working buttons are also covered and the board ends
      // where it began.
      Click("Leaderboard/Next");
      Click("Leaderboard/Prev");
    }
    EXPECT_EQ(menuClicks, 1) << "a press went through to the menu";
    Click(path);
    // The service reports the screen as closed straight away; the object itself is looked for only
    // after a further frame.
    EXPECT_FALSE(services().IsScreenShown());
    game.RunFrames(1);
    EXPECT_FALSE(engine().Find("ServicesScreen")) << "destroyed";
    Tap(centre);
    EXPECT_EQ(menuClicks, 2) << "the menu works again";
    // Back to the count from before the loop, so the second pass can expect the same 1 and 2, and
    // the last check after the loop can too.
    menuClicks = 1;
  }

  services().ShowAchievementUI();
  services().ShowLeaderboardUI();  // one screen at a time: the second replaces the first
  game.RunFrames(1);
  // One root for the menu and one for the leaderboard. A third would mean that the replaced
  // achievements screen was still there.
  EXPECT_EQ(engine().scene().FindObjectsOfType<engine::UiRoot>().size(), 2u);
  EXPECT_TRUE(Shown("Leaderboard"));
  services().CloseScreen();
  EXPECT_FALSE(services().IsScreenShown());
  services().CloseScreen();  // nothing to close: nothing happens
  game.RunFrames(1);
  EXPECT_FALSE(engine().Find("ServicesScreen"));
  Tap(centre);
  EXPECT_EQ(menuClicks, 2);
}

TEST_F(ServicesScreens, AScreenOpenWhileTheWindowChangesShapeRefitsItsPanel) {
  LoadMenu();
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  // Opening the screen once must announce it exactly once.
  EXPECT_EQ(engine().signals().Count("leaderboard-shown"), 1);
  GameObject* panel = Obj("Leaderboard");
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  engine().screen().Resize(1080, 2340);  // a tall, narrow phone turned up
  game.RunFrames(1);
  engine::Rect box = panel->GetComponent<engine::Sprite>()->ScreenRect();
  // The interface scales with the window's height, so a narrower shape leaves less width. The
  // ratio goes from 540/960 = 0.5625 to 1080/2340 = 0.4615, about 0.82 of what it was. A panel
  // refitted to that must fall below 0.9.
  EXPECT_LT(panel->transform().localScale().x, 0.9f);
  EXPECT_GE(box.x, 0.0f);
  EXPECT_LE(box.x + box.width, 1080.0f);
}

// ---- over a match ----

TEST_F(ServicesScreens, OverAMatchTheScreenPausesItAndASceneChangeRemovesTheScreen) {
  game.Load("Bowling_beach");
  game.RunFrames(5);
  BowlingScript* match = Utils::getBowlingScript();
  ASSERT_TRUE(match);
  ASSERT_FALSE(match->IsPause());
  services().ReportScore("Beach Location", 123, "Ann");
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  ASSERT_TRUE(services().IsScreenShown());
  EXPECT_EQ(services().ShownLeaderboard(), "Beach Location");
  EXPECT_TRUE(match->IsPause()) << "no throw under the screen";
  // The screen's camera draws after every other one, the HUD's interface included.
  float screenDepth = Screen()->GetComponent<engine::UiRoot>()->camera()->depth;
  for (engine::Camera* cam : engine().scene().FindObjectsOfType<engine::Camera>())
    if (!cam->transform().IsChildOf(Screen()->transform())) {
      // The screen's own cameras are left out by the parent check; each other camera must have a
      // strictly smaller depth, as an equal one would not settle which draws last.
      EXPECT_LT(cam->depth, screenDepth) << cam->gameObject().name();
    }
  Click("Leaderboard/Close");
  EXPECT_FALSE(match->IsPause()) << "the match goes on";

  // Paused by the player before: it stays paused after.
  match->Pause(true);
  // Opening must remember that the match was already paused, and closing must restore that state
  // instead of always resuming.
  services().ShowAchievementUI();
  services().CloseScreen();
  EXPECT_TRUE(match->IsPause());
  match->Pause(false);

  // The match is running again here, so this time the screen is the one that paused it when the
  // scene goes away.
  services().ShowAchievementUI();
  game.RunFrames(2);
  ASSERT_TRUE(services().IsScreenShown());
  game.WriteScene("Menu", kMenu);
  engine().scenes().LoadScene("Menu");
  game.RunFrames(1);
  EXPECT_FALSE(services().IsScreenShown()) << "the screen leaves with its scene";
  EXPECT_FALSE(engine().Find("ServicesScreen"));
  // Only the new menu's root may remain; a second one would be the screen, carried over from the
  // old scene.
  EXPECT_EQ(engine().scene().FindObjectsOfType<engine::UiRoot>().size(), 1u);
  services().CloseScreen();  // after the scene took it: nothing left to close
  game.RunFrames(2);
  // And it opens again over the new scene.
  services().ShowLeaderboardUI();
  game.RunFrames(1);
  EXPECT_TRUE(services().IsScreenShown());
}

// ---- legible and tidy on every screen ----

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // The comparisons are strict, so rectangles that merely touch do not overlap: one from 0 to 10
  // and one from 10 to 20 are fine.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Shared edges count as inside, so a panel may fill the screen exactly.
bool Inside(const engine::Rect& in, const engine::Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
         in.y + in.height <= out.y + out.height;
}

struct ScreenSize {
  int width, height;
};
// GoogleTest finds this by its name and the argument's type, and prints a parameter as "540x960"
// instead of as raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class ServicesScreensLayout : public ServicesScreens, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // GetParam() can be used this early because GoogleTest sets the parameter before it constructs
  // the fixture.
  ServicesScreensLayout() : ServicesScreens(GetParam().width, GetParam().height) {}

  // No two of the panel's texts and buttons overlap, all lie inside the panel, the panel inside the screen.
  void ExpectTidy(const std::string& panel, const std::string& language) {
    SCOPED_TRACE(panel + " in " + language);
    GameObject* p = Obj(panel);
    engine::Rect box = p->GetComponent<engine::Sprite>()->ScreenRect();
    engine::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    EXPECT_TRUE(Inside(box, screen));
    std::vector<std::pair<std::string, engine::Rect>> parts;
    std::vector<engine::Transform*> todo = {&p->transform()};
    // Walks the panel's tree with a stack instead of recursion. An inactive object is dropped
    // before its children are added, so hidden rows and all that is under them are not measured.
    while (!todo.empty()) {
      engine::Transform* t = todo.back();
      todo.pop_back();
      if (!t->gameObject().activeInHierarchy()) continue;
      for (engine::Transform* c : t->children()) todo.push_back(c);
      if (auto* l = t->gameObject().GetComponent<engine::Label>(); l && !l->text().empty()) {
        parts.push_back({t->gameObject().name() + " '" + l->text() + "'", l->ScreenRect()});
        // Legible: no line under 11 real pixels high.
        float scale = p->transform().localScale().y * GetParam().height / engine::UiRoot::kVirtualHeight;
        // Font sizes are in the interface's virtual units. Multiplying by the panel's own scale
        // and by real height over virtual height turns them into pixels, so a panel shrunk to fit
        // a narrow window is held to the same limit.
        EXPECT_GE(l->fontSize * scale, 11.0f) << parts.back().first;
      }
      // Buttons are listed beside the labels, so a visible text placed on a button would be
      // reported as an overlap.
      if (auto* b = t->gameObject().GetComponent<engine::Button>()) parts.push_back({t->gameObject().name(), b->ScreenRect()});
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i].second, box)) << parts[i].first;
      // Starting at i + 1 compares each pair once and never a part with itself.
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(Overlap(parts[i].second, parts[j].second)) << parts[i].first << " and " << parts[j].first;
    }
  }
};

// Fills the screens with wide content, ten rows and every achievement unlocked, then measures both
// panels in each language at each window size.
TEST_P(ServicesScreensLayout, NothingOverlapsOrLeavesThePanelInAnyLanguage) {
  LoadMenu();
  for (int i = 0; i < 10; ++i)
    services().ReportScore("Undersea Location", 300 - i, i % 2 ? "WWWWWWWWWWWWWWWWWWWW" : "Mm \"Quote\"; ÜÖÄ 名前x");
  for (const std::string& name : MyGameServicesScript::AchievementNames()) services().UnlockAchievement(name);
  for (const std::string& language : engine::Localization::Languages()) {
    // The language is set while no screen is open, so each one is opened in the language under
    // test.
    engine().localization().SetLanguage(language);
    services().ShowLeaderboardUI();
    game.RunFrames(1);
    ExpectTidy("Leaderboard", language);
    // The undersea board, the only one with scores, opens first at index 0; seven steps lead to
    // index 7. That board is empty, so its "no scores" line is measured as well.
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();
    services().ShowNextLeaderboard();  // the space challenge: the longest name
    game.RunFrames(1);
    ExpectTidy("Leaderboard", language);
    services().ShowAchievementUI();
    game.RunFrames(1);
    ExpectTidy("Achievements", language);
    services().CloseScreen();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServicesScreensLayout,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{1080, 2340},
                                           ScreenSize{768, 1024}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the size is joined with an "x".
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ---- the pictures, over a match on the two phone sizes the game is made for ----

class ServicesScreensPicture : public ServicesScreens, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Drawing off screen gives the test real pixels to read without a visible window.
  ServicesScreensPicture() : ServicesScreens(GetParam().width, GetParam().height, engine::Video::Offscreen) {}
};

TEST_P(ServicesScreensPicture, BothScreensAreDrawnOverTheMatchAndItsHud) {
  // A machine that cannot start the video skips the test instead of failing it.
  if (!engine().videoError().empty()) GTEST_SKIP() << engine().videoError();
  game.Load("Bowling_beach");
  game.RunFrames(3);
  const char* names[] = {"Ann", "O'Neil \"Lefty\"; Bob!", "Zoë «Ж»; 名前", "WWWWWWWWWWWWWWWWWWWW", "Kai",
                         "Marta", "李小龍", "Jürgen", "Sam", "Ola", "Late"};
  const int scores[] = {187, 300, 142, 96, 215, 133, 168, 121, 77, 254, 40};
  // Eleven scores for ten rows: "Late" with 40 is the one left out.
  for (int i = 0; i < 11; ++i) services().ReportScore("Beach Location", scores[i], names[i]);
  services().ReportScore("Undersea Location", 110, "Deep");
  services().UnlockAchievement("Good Start");
  services().UnlockAchievement("Skilful");

  const char* keep = std::getenv("TENPIN_SERVICES_PNG_DIR");  // an existing folder keeps the pictures for a look by eye
  for (bool achievements : {false, true}) {
    SCOPED_TRACE(achievements ? "achievements" : "leaderboard");
    if (achievements) {
      services().ShowAchievementUI();
    } else {
      services().ShowLeaderboardUI();
      services().ShowNextLeaderboard();  // from the undersea board to the beach's
    }
    game.RunFrames(2);
    const std::string name = std::string(achievements ? "achievements_" : "leaderboard_") +
                             std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
    const fs::path file = game.data().path() / name;
    ASSERT_FALSE(engine().SaveScreenshot(file.string()));
    if (keep) fs::copy_file(file, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    engine::Image img;
    ASSERT_FALSE(engine::ReadPng(file.string(), img));
    ASSERT_EQ(img.width, GetParam().width);
    // Screen points count y from the bottom and image rows from the top, so y is turned over: in a
    // picture 960 high, y = 0 reads row 959. The clamps keep a point on the far edge, such as y =
    // 960, inside the image. Each pixel takes four bytes, of which the first three are used.
    auto pixel = [&img](const glm::vec2& p) {
      int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
      int y = std::clamp(img.height - 1 - static_cast<int>(p.y), 0, img.height - 1);
      const uint8_t* c = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      return glm::ivec3(c[0], c[1], c[2]);
    };
    // Inside the panel, beside its texts, the panel's dark blue: nothing of the match or its HUD
    // (the pause button sits at the top right) shows through.
    engine::Rect panel = Obj(achievements ? "Achievements" : "Leaderboard")->GetComponent<engine::Sprite>()->ScreenRect();
    // Three spots close to the left, right and lower or upper edges, spread out so that anything
    // drawn over part of the panel is likelier to be noticed.
    for (glm::vec2 p : {glm::vec2(panel.x + 0.02f * panel.width, panel.y + 0.5f * panel.height),
                        glm::vec2(panel.x + 0.98f * panel.width, panel.y + 0.75f * panel.height),
                        glm::vec2(panel.x + 0.5f * panel.width, panel.y + 0.03f * panel.height)}) {
      glm::ivec3 c = pixel(p);
      // The tolerances leave room for small differences in drawing and blending around the
      // expected colour.
      EXPECT_NEAR(c.x, 17, 12) << p.x << "," << p.y;
      EXPECT_NEAR(c.y, 28, 12) << p.x << "," << p.y;
      EXPECT_NEAR(c.z, 68, 16) << p.x << "," << p.y;
    }
    // The close button's white cross is drawn on top.
    glm::ivec3 cross = pixel(ScreenPoint(Obj(achievements ? "Achievements/Close" : "Leaderboard/Close")));
    // Pure white adds up to 765 and the panel's blue to about 17 + 28 + 68 = 113, so 600 clearly
    // tells the cross from the background.
    EXPECT_GT(cross.x + cross.y + cross.z, 600);
    services().CloseScreen();
    game.RunFrames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, ServicesScreensPicture, ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
