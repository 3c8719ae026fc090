// The main menu on its real scene: which windows the buttons and the back key show, which scene
// each location button loads, where the right-hand column goes for each screen shape, the bests
// on the high-score window, quitting, and that every window fits the screen and can be clicked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Manager.h"
#include "app/MyGameServicesScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Widget.h"
#include "menus/AboutWindowScript.h"
#include "menus/HighScoreWindowScript.h"
#include "menus/MainMenuScript.h"
#include "menus/QuitDialogScript.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Rect;
using testing_support::TestGame;

// Every window the controller switches, by its object path under the UI root.
const char* const kWindows[] = {"MainWindow",       "GameModeWindow", "SelectLocationWindow", "HighScoreWindow",
                                "HelpWindow",       "AboutWindow",    "OtherGamesWindow",     "ShareWindow",
                                "QuitAppDlg",       "NoMoreGameDlg",  "LoadingBanner",        "BannerAndPins"};

// Each test gets a TestGame of its own, so stored bests, language and screen size set by one test
// do not reach the next. Open comes first in a test, because Obj and everything built on it look
// below the UI root of the loaded menu. The helpers press buttons in two ways: Click calls the
// button directly and runs no frame, while Tap and BackKey feed the engine's input and run frames.
// Choose Click where a state has to be seen before the next frame, and Tap where the pointer's
// route matters.
class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : game(/*realAssets=*/true) {}

  /// The menu scene after its first frame (its Start has run).
  MainMenuScript& Open() {
    game.Load("MainMenu");
    game.RunFrames(1);
    GameObject* o = game.engine().Find("MainMenu");
    EXPECT_TRUE(o);
    menu = o->GetComponent<MainMenuScript>();
    EXPECT_TRUE(menu);
    return *menu;
  }
  /// An object under the UI root, shown or hidden.
  GameObject& Obj(const std::string& path) {
    // Two different lookups: the root is found by name, then the transform walks the path below
    // it, which also reaches hidden objects. A window that is switched off can therefore still be
    // asked whether it shows.
    GameObject* ui = game.engine().Find("MainMenuUI");
    engine::Transform* t = ui ? ui->transform().Find(path) : nullptr;
    if (!t) {
      ADD_FAILURE() << "no object " << path;
      // ADD_FAILURE records the error without leaving the function, so a reference must still be
      // returned. A newly made object stands in, and the test runs on to its end already marked as
      // failed.
      return *game.engine().CreateObject("missing");
    }
    return t->gameObject();
  }
  // Takes the parents into account: a button whose own flag is on counts as hidden while its
  // window is off.
  bool Shown(const std::string& path) { return Obj(path).activeInHierarchy(); }
  /// The windows that show, in kWindows order.
  std::vector<std::string> ShownWindows() {
    std::vector<std::string> out;
    // The result follows kWindows, not the order in which windows were opened. An expected list
    // must keep that order, as in QuitAppDlg before BannerAndPins, or the comparison fails
    // although the right windows show.
    for (const char* w : kWindows)
      if (Shown(w)) out.push_back(w);
    return out;
  }
  void Click(const std::string& buttonPath) {
    auto* b = Obj(buttonPath).GetComponent<engine::Button>();
    // A failed ASSERT leaves only this helper, not the test that called it; its purpose here is to
    // keep the null button from being used on the next line.
    ASSERT_TRUE(b) << buttonPath;
    b->Click();
  }
  /// A press and a release at the button's centre, through the engine's pointer input.
  void Tap(const std::string& buttonPath) {
    GameObject& button = Obj(buttonPath);
    ASSERT_TRUE(button.GetComponent<engine::Button>()) << buttonPath;
    // The frame run after the release lets a scene load asked for by the button take place, so a
    // caller may check the active scene straight after Tap.
    ASSERT_TRUE(game.TapWidget(&button, /*framesAfter=*/1));
  }
  void BackKey() {
    // Press and release get a frame each. Without the release the key would stay down, and a
    // second BackKey would not be a new press.
    game.engine().input().PushKeyDown(engine::Key::Escape);
    game.RunFrames(1);
    game.engine().input().PushKeyUp(engine::Key::Escape);
    game.RunFrames(1);
  }

  TestGame game;
  // Set by Open and replaced by each further Open; the fixture does not own it.
  MainMenuScript* menu = nullptr;
};

using Windows = std::vector<std::string>;

TEST_F(MainMenuTest, StartsOnTheMainWindowWithTheTitle) {
  MainMenuScript& m = Open();
  EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu);
  EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
  EXPECT_EQ(m.manager.get(), &Manager::Instance());
  EXPECT_FALSE(Shown("MainWindow/ShareButton")) << "the screen layout parks the corner share button";
  EXPECT_TRUE(Shown("MainWindow/InfoButton"));
}

TEST_F(MainMenuTest, BackKeyOnTheMainWindowAsksToQuitAndAgainReturns) {
  MainMenuScript& m = Open();
  // The detour matters because the location screen hides BannerAndPins. The back key is then tried
  // on a main window that was returned to, not on the fresh one, and the title has to have come
  // back as well.
  m.OnSelectLocation();
  m.backToMainMenu();
  BackKey();
  EXPECT_EQ(m.curScreen, MainMenuScript::QuitDlg);
  EXPECT_EQ(ShownWindows(), (Windows{"QuitAppDlg", "BannerAndPins"}));
  EXPECT_FALSE(game.engine().quitRequested());

  // With the dialog up the same key means no: it closes the dialog and leaves the quit request
  // unset.
  BackKey();
  EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu);
  EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
  EXPECT_FALSE(game.engine().quitRequested()) << "only the dialog's yes quits";
}

TEST_F(MainMenuTest, BackKeyActsOnceWhileHeld) {
  MainMenuScript& m = Open();
  game.engine().input().PushKeyDown(engine::Key::Escape);
  // The even count tells the two behaviours apart. If a held key acted in every frame, the dialog
  // would open and close in turn, and ten turns would end on MainMenu instead of QuitDlg.
  game.RunFrames(10);  // held: it went down in one frame only
  EXPECT_EQ(m.curScreen, MainMenuScript::QuitDlg);
  EXPECT_TRUE(Shown("QuitAppDlg"));
}

TEST_F(MainMenuTest, BackKeyClosesAnOpenLeaderboardOrAchievementsFirst) {
  MainMenuScript& m = Open();
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  ASSERT_TRUE(services.Initialize());
  for (const char* button : {"MainWindow/LeaderboardButton", "MainWindow/AchievementsButton"}) {
    SCOPED_TRACE(button);
    Tap(button);
    ASSERT_TRUE(services.IsScreenShown());
    // The menu listens to this key too, and from the main window it would answer with the quit
    // dialog. If both took the press, curScreen would be QuitDlg below.
    BackKey();
    EXPECT_FALSE(services.IsScreenShown());
    EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu) << "the same press does not also ask to quit";
    EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
  }
}

TEST_F(MainMenuTest, BackKeyFromEveryOtherScreenReturnsToTheMainWindowWithTheTitle) {
  struct Case {
    const char* button;  // a button of the scene (or, for the game mode's next, the operation)
    MainMenuScript::CurrentScreen screen;
    Windows shown;
  };
  // Some screens have two ways in, and each has its own row: SelectLocation by the game mode's
  // next and by LocationsButton, AboutScreen by AboutButton and InfoButton. Only the location
  // screen shows without BannerAndPins.
  const Case cases[] = {
      {"MainWindow/PlayButton", MainMenuScript::ModeScreen, {"GameModeWindow", "BannerAndPins"}},
      {"OnNextFromGameMode", MainMenuScript::SelectLocation, {"SelectLocationWindow"}},
      {"MainWindow/LocationsButton", MainMenuScript::SelectLocation, {"SelectLocationWindow"}},
      {"MainWindow/HighScoresButton", MainMenuScript::HighScoreScreen, {"HighScoreWindow", "BannerAndPins"}},
      {"MainWindow/HelpButton", MainMenuScript::HelpScreen, {"HelpWindow", "BannerAndPins"}},
      {"MainWindow/AboutButton", MainMenuScript::AboutScreen, {"AboutWindow", "BannerAndPins"}},
      {"MainWindow/InfoButton", MainMenuScript::AboutScreen, {"AboutWindow", "BannerAndPins"}},
      {"MainWindow/OtherGamesButton", MainMenuScript::OtherGamesScreen, {"OtherGamesWindow", "BannerAndPins"}},
  };
  MainMenuScript& m = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string b = c.button;
    // A slash marks a button's path; a string without one is the name of an operation.
    if (b.find('/') != std::string::npos) {
      Click(b);
    } else {
      // The operation belongs to the game-mode window, so that window is opened first; the step
      // then starts from ModeScreen as it does for a player.
      m.OnGameMode();
      // Calling by name also checks that the operation is registered under it; the call gives
      // false otherwise.
      EXPECT_TRUE(game.engine().registry().Invoke(m, b));
    }
    EXPECT_EQ(m.curScreen, c.screen);
    EXPECT_EQ(ShownWindows(), c.shown);
    // All rows share one loaded scene, and each starts from what the row before left. If the way
    // back from one screen breaks, later rows can fail along with it.
    BackKey();
    EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu);
    EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
  }
}

TEST_F(MainMenuTest, WindowButtonsLogAndEveryWayBackResetsTheWindows) {
  MainMenuScript& m = Open();
  engine::LogCapture log;
  Click("MainWindow/PlayButton");
  Click("MainWindow/LocationsButton");  // a hidden window's button still answers a direct click
  Click("SelectLocationWindow/BackButton");
  Click("MainWindow/HelpButton");
  Click("HelpWindow/BackButton");
  // No way back is taken between this click and the next two. The single back from the high scores
  // must therefore leave none of the three windows up.
  Click("MainWindow/AboutButton");
  Click("MainWindow/OtherGamesButton");
  Click("MainWindow/HighScoresButton");
  for (const char* line : {"OnGameMode", "OnSelectLocation", "OnSelectLocationBack", "OnHelpScore", "OnAboutWindow",
                           "OnOtherGames", "OnHighScore"})
    EXPECT_TRUE(log.Has(line)) << line;
  Click("HighScoreWindow/BackButton");
  EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));

  // The dialogs close back to the main window.
  BackKey();
  Click("QuitAppDlg/Panel/NoButton");
  EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu);
  EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
  // The dialog is switched on directly, and the game-mode window is then opened as well, so
  // OkButton has to clear both to leave the main window alone with the title.
  Obj("NoMoreGameDlg").SetActive(true);
  m.OnGameMode();
  Click("NoMoreGameDlg/Panel/OkButton");
  EXPECT_EQ(ShownWindows(), (Windows{"MainWindow", "BannerAndPins"}));
}

TEST_F(MainMenuTest, EachLocationButtonShowsTheBannerTicksAndLoadsItsScene) {
  struct Case {
    const char* button;
    const char* scene;
  };
  // The scene cannot be worked out from the button's name: Island loads Bowling_beach and Scific
  // loads Bowling_scific_big. A new location needs its own row.
  const Case cases[] = {
      {"Island", "Bowling_beach"},           {"Bridge", "Bowling_sky_island_rope"},
      {"Undersea", "Bowling_undersea"},      {"Garden", "Bowling_garden"},
      {"Dome", "Bowling_dome"},              {"Camping", "Bowling_camping"},
      {"Desert", "Bowling_desert"},          {"Space", "Bowling_space"},
      {"SpaceChallenge", "Bowling_space_challenge"}, {"Scific", "Bowling_scific_big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Opened anew in each round, since the round before ended in a location's scene. The reload
    // also brings the ticks back to hidden, which the check before the click relies on.
    MainMenuScript& m = Open();
    m.OnSelectLocation();
    const std::string item = std::string("SelectLocationWindow/") + c.button;
    EXPECT_FALSE(Shown(item + "/Tick"));
    // Click and not Tap: Tap runs frames, and the menu would be gone before the banner and the
    // tick could be looked at.
    Click(item);
    EXPECT_TRUE(Shown("LoadingBanner"));
    EXPECT_TRUE(Shown(item + "/Tick"));
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "MainMenu") << "the scene changes at the frame's end";
    game.RunFrames(1);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), c.scene);
    // The scene's name alone does not show that it loaded well; an empty failure text says the
    // engine met no error on the way.
    EXPECT_EQ(game.engine().failure(), "");
  }
}

TEST_F(MainMenuTest, ThePointerReachesTheRealButtons) {
  MainMenuScript& m = Open();
  Tap("MainWindow/LocationsButton");
  EXPECT_EQ(m.curScreen, MainMenuScript::SelectLocation);
  Tap("SelectLocationWindow/BackButton");
  EXPECT_EQ(m.curScreen, MainMenuScript::MainMenu);
  Tap("MainWindow/InfoButton");
  EXPECT_EQ(m.curScreen, MainMenuScript::AboutScreen);
  Tap("AboutWindow/BackButton");
  // This tap also proves the one before it, because the main window must be showing again for its
  // button to take the pointer.
  Tap("MainWindow/LocationsButton");
  Tap("SelectLocationWindow/Bridge");
  EXPECT_EQ(game.engine().scenes().activeSceneName(), "Bowling_sky_island_rope");
}

TEST_F(MainMenuTest, QuitDialogYesEndsTheRunCleanly) {
  Open();
  BackKey();
  Tap("QuitAppDlg/Panel/YesButton");
  // The yes only raises a request. The frames the tap runs still finish normally, and Run is what
  // ends on it.
  EXPECT_TRUE(game.engine().quitRequested());
  EXPECT_EQ(game.engine().exitCode(), 0);
  EXPECT_EQ(game.engine().failure(), "");
  EXPECT_EQ(game.engine().Run(100), 0) << "a run that was asked to quit ends at once, without failure";
}

TEST_F(MainMenuTest, TheScreenShapePicksTheColumnOfTheInfoButton) {
  struct Case {
    int width, height;
    const char* anchor;
    const char* logged;
  };
  // The ratio is height over width, so 540 by 960 gives 960 / 540 = 1.777778. Bands go by that
  // ratio and not by the numbers in an anchor's name: 600 by 1024 gives 1.706667 and takes
  // right_600_1200. A ratio outside the bands, such as 1.25 or 2.166667, gets right_default_2_3.
  const Case cases[] = {
      {540, 960, "right_9_16", "screen ratio: 1.777778"},    // 1.777...
      {1080, 1920, "right_9_16", "screen ratio: 1.777778"},
      {800, 1000, "right_default_2_3", "screen ratio: 1.25"},  // no band: the default
      {640, 960, "right_default_2_3", "screen ratio: 1.5"},
      {800, 1280, "right_10_16", "screen ratio: 1.6"},
      {480, 800, "right_480_800", "screen ratio: 1.666667"},
      {600, 1024, "right_600_1200", "screen ratio: 1.706667"},
      {768, 1024, "right_3_4", "screen ratio: 1.333333"},
      {1080, 2340, "right_default_2_3", "screen ratio: 2.166667"},  // a tall phone
  };
  MainMenuScript& m = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    game.engine().screen().Resize(c.width, c.height);
    // Must exist before the set-up runs, and is new in each round, so that the ratio found in it
    // belongs to this size.
    engine::LogCapture log;
    EXPECT_TRUE(game.engine().registry().Invoke(m, "setupScreenLocations"));
    EXPECT_TRUE(log.Has(c.logged));
    const glm::vec3 anchor = Obj(std::string("Anchors/") + c.anchor).transform().position();
    const glm::vec3 info = Obj("MainWindow/InfoButton").transform().position();
    const glm::vec3 share = Obj("MainWindow/ShareButton").transform().position();
    EXPECT_FLOAT_EQ(info.x, anchor.x);
    // The share button is placed at the mirror image of the column, on the left, even though it
    // stays hidden.
    EXPECT_FLOAT_EQ(share.x, -anchor.x);
    EXPECT_FALSE(Shown("MainWindow/ShareButton"));
    EXPECT_GT(info.y, 0.8f) << "only x moves";
  }
}

TEST_F(MainMenuTest, RatioBandsTakeTheirBoundsInTheirOwnPrecision) {
  MainMenuScript& m = Open();
  // Takes a ratio directly, so values at the very edge of a band can be tried that no whole-pixel
  // screen size would give exactly.
  auto anchor = [&](float r) { return m.AnchorFor(r)->name(); };
  EXPECT_EQ(anchor(1.777f), "right_9_16");
  EXPECT_EQ(anchor(1.25f), "right_default_2_3");
  // Rounding to float can also help a value in: 1.59f is about 1.5900000334, not below 1.59, and
  // 1.78f is about 1.7799999714, not above 1.78. Both stay inside their bands.
  EXPECT_EQ(anchor(1.59f), "right_10_16");
  EXPECT_EQ(anchor(1.6f), "right_10_16");
  EXPECT_EQ(anchor(1.67f), "right_480_800");
  EXPECT_EQ(anchor(1.70f), "right_600_1200");
  EXPECT_EQ(anchor(1.78f), "right_9_16");
  EXPECT_EQ(anchor(1.33f), "right_3_4");
  // As floats these lie just outside bounds that are read as doubles: 1.61f is 1.6100000143,
  // 1.66f 1.6599999666, 1.71f 1.7100000381, 1.77f 1.7699999809, 1.34f 1.3400000334.
  EXPECT_EQ(anchor(1.61f), "right_default_2_3");
  // A float compared with a double is widened first, so the tiny difference counts. If the bound
  // were narrowed to float, 1.66f would meet it exactly and could fall into right_480_800.
  EXPECT_EQ(anchor(1.66f), "right_default_2_3");
  EXPECT_EQ(anchor(1.71f), "right_default_2_3");
  EXPECT_EQ(anchor(1.77f), "right_default_2_3");
  EXPECT_EQ(anchor(1.34f), "right_default_2_3");
}

TEST_F(MainMenuTest, HighScoreWindowShowsTheStoredBestsWhenItOpens) {
  engine::PreferenceStore& prefs = game.engine().prefs();
  // Written before Open so that the menu starts with them. The keys do not simply repeat the scene
  // names: one begins in lower case, and the sky island's lacks the _rope of its scene.
  prefs.SetInt("Bowling_beach_highest_score", 151);
  prefs.SetInt("bowling_scific_highest_score", 180);
  prefs.SetInt("Bowling_sky_island_highest_score", 300);
  MainMenuScript& m = Open();
  auto score = [&](const std::string& row) {
    return Obj("HighScoreWindow/" + row + "/Score").GetComponent<engine::Label>()->text();
  };
  Tap("MainWindow/HighScoresButton");
  ASSERT_EQ(m.curScreen, MainMenuScript::HighScoreScreen);
  EXPECT_EQ(score("Beach"), "151");
  EXPECT_EQ(score("Scific"), "180");
  EXPECT_EQ(score("SkyIsland"), "300");
  for (const char* row : {"Camping", "Desert", "Dome", "Garden", "Space", "SpaceChallenge", "Undersea"})
    EXPECT_EQ(score(row), "0") << row;

  // A best that changes while the menu is up shows the next time the window opens.
  Manager::Instance().bowling_undersea_highest_score = 99;
  Tap("HighScoreWindow/BackButton");
  Tap("MainWindow/HighScoresButton");
  EXPECT_EQ(score("Undersea"), "99");
}

TEST_F(MainMenuTest, AboutWindowNamesTheGameAndItsVersion) {
  Open();
  Tap("MainWindow/AboutButton");
  auto text = [&](const std::string& path) { return Obj("AboutWindow/" + path).GetComponent<engine::Label>()->text(); };
  EXPECT_EQ(text("Name"), "tenpin");
  EXPECT_EQ(std::string(AboutWindowScript::Version()), "1.0.0");
  EXPECT_EQ(text("Version"), "Version 1.0.0");
  Tap("AboutWindow/BackButton");
  // The language changes while the window is closed here, and while it is open in the Russian
  // case. Both times the text is read only after a fresh opening, so nothing is claimed about a
  // window that is already up.
  game.engine().localization().SetLanguage("German");
  Tap("MainWindow/AboutButton");
  EXPECT_EQ(text("Version"), "Version 1.0.0");
  game.engine().localization().SetLanguage("Russian");
  Tap("AboutWindow/BackButton");
  Tap("MainWindow/AboutButton");
  EXPECT_EQ(text("Version"), "Версия 1.0.0");
}

// Every label of the scene has a text in every language: no key shows as itself.
TEST_F(MainMenuTest, EveryTextOfTheMenuIsLocalisedInEveryLanguage) {
  Open();
  std::vector<engine::Label*> labels;
  // A stack replaces recursion: each object taken off puts its children on. Nothing asks whether
  // an object is active, so labels in closed windows are examined too.
  std::vector<GameObject*> stack{game.engine().Find("MainMenuUI")};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* l = o->GetComponent<engine::Label>()) labels.push_back(l);
    for (engine::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  // Guards the loop below, which would pass without checking anything if the walk found no labels.
  ASSERT_GT(labels.size(), 50u);
  engine::Localization& loc = game.engine().localization();
  for (engine::Label* l : labels) {
    // A label without a key has no entry to look up; its text comes from elsewhere.
    if (l->key.empty()) continue;
    for (const std::string& language : engine::Localization::Languages()) {
      loc.SetLanguage(language);
      EXPECT_TRUE(loc.Has(l->key)) << l->key << " in " << language;
    }
  }
}

// ---- layout ----

void Collect(GameObject& object, std::vector<std::pair<std::string, Rect>>& out, const std::string& path) {
  // A hidden object ends the walk for its whole branch. One without a Widget adds no rectangle,
  // but its children are still visited. The path grows by a name at each level and must start with
  // the window's name, because the caller gives it back to Obj.
  if (!object.activeSelf()) return;
  if (auto* w = object.GetComponent<engine::Widget>()) {
    Rect r = w->ScreenRect();
    // The dim backdrop of a dialog covers the whole screen and more on purpose.
    if (r.width > 0.5f && r.height > 0.5f && object.name() != "Dim") out.push_back({path, r});
  }
  for (engine::Transform* child : object.transform().children())
    Collect(child->gameObject(), out, path + "/" + child->gameObject().name());
}

bool Overlap(const Rect& a, const Rect& b) {
  // The shared width is the smaller right edge minus the larger left edge, negative when the two
  // lie apart. For spans 0 to 100 and 99.7 to 200 it is 0.3, which counts as touching; for 90 to
  // 200 it is 10, an overlap if the heights share more than half a pixel too.
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}

TEST_F(MainMenuTest, EveryWindowFitsTheScreenAndItsButtonsStayApart) {
  struct Size {
    int width, height;
  };
  for (Size s : {Size{540, 960}, Size{1080, 1920}, Size{768, 1024}, Size{640, 960}, Size{480, 800}, Size{600, 1024}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    // Resized before Open, so that the menu's Start already places its column for this shape.
    game.engine().screen().Resize(s.width, s.height);
    MainMenuScript& m = Open();
    for (const char* window : kWindows) {
      SCOPED_TRACE(window);
      // Clears what the previous round switched on. The two SetActive calls after it make sure
      // that neither the dialog nor the banner stays up to be measured with another window.
      m.backToMainMenu();
      Obj("NoMoreGameDlg").SetActive(false);
      Obj("LoadingBanner").SetActive(false);
      Obj(window).SetActive(true);
      // Gives the newly shown window a frame before its rectangles are read.
      game.RunFrames(1);
      std::vector<std::pair<std::string, Rect>> rects;
      for (const char* shown : kWindows)
        if (Shown(shown)) Collect(Obj(shown), rects, shown);
      // The window was switched on directly, so MainWindow is still up behind it, a mix the
      // controller never shows. Its rectangles would count as overlaps. The rfind from position 0
      // matches only paths that begin with the name.
      if (std::string(window) != "MainWindow") {
        // The title shows with the main window only, or above the information windows.
        rects.erase(std::remove_if(rects.begin(), rects.end(),
                                   [](auto& p) { return p.first.rfind("MainWindow", 0) == 0; }),
                    rects.end());
      }
      std::vector<std::pair<std::string, Rect>> buttons;
      for (auto& [path, r] : rects) {
        // Half a pixel of slack on each side absorbs rounding in the layout; rectangles are
        // compared with the screen in pixels.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.width + 0.5f &&
                    r.y + r.height <= s.height + 0.5f)
            << path << " leaves the screen";
        if (Obj(path).GetComponent<engine::Button>()) buttons.push_back({path, r});
      }
      // Starting j after i compares each pair once and never a button with itself.
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(Overlap(buttons[i].second, buttons[j].second))
              << buttons[i].first << " overlaps " << buttons[j].first;
    }
  }
}

// ---- the small components of the game scenes ----

TEST(QuitDialogScriptTest, NoClosesTheDialogAndYesLoadsTheMenuWithTheBanner) {
  TestGame game(/*realAssets=*/true);
  GameObject* banner = game.engine().CreateObject("Loading");
  banner->SetActive(false);
  GameObject* dialog = game.engine().CreateObject("QuitDlg");
  auto* quit = dialog->AddComponent<QuitDialogScript>();
  EXPECT_TRUE(game.engine().registry().Invoke(*quit, "OnNo"));
  EXPECT_FALSE(dialog->activeSelf());

  dialog->SetActive(true);
  quit->OnYes();  // without a banner: nothing to show, the menu loads all the same
  EXPECT_TRUE(game.engine().scenes().loadPending());
  quit->loadingBanner = banner;
  // A load is already pending from the first yes. Asking again must do no harm, and one frame
  // later the menu is there.
  quit->OnYes();
  // Has to be checked before the frame runs, as that frame changes the scene.
  EXPECT_TRUE(banner->activeSelf());
  game.RunFrames(1);
  EXPECT_EQ(game.engine().scenes().activeSceneName(), "MainMenu");
}

TEST(HighScoreWindowScriptTest, AListThatDoesNotFitIsReportedAndFilledAsFarAsItGoes) {
  TestGame game(/*realAssets=*/true);
  Manager::Instance().bowling_dome_highest_score = 77;
  GameObject* window = game.engine().CreateObject("HighScores");
  auto* list = window->AddComponent<HighScoreWindowScript>();  // empty lists: nothing to do
  auto* first = game.engine().CreateObject("First")->AddComponent<engine::Label>();
  auto* second = game.engine().CreateObject("Second")->AddComponent<engine::Label>();
  // The dash marks a label nobody has written to. A score of 0 would not do, since it is also what
  // a location without a best shows.
  first->SetText("-");
  second->SetText("-");
  // Locations and labels pair up by position. The first gets 77, the second is unknown and leaves
  // its dash, and the third has no label to go to, which gives the report of 3 against 2.
  list->locations = {"Bowling_dome", "Bowling_nowhere", "Bowling_beach"};
  list->scoreLabels = {first, second};
  engine::LogCapture log;
  list->Refresh();
  EXPECT_EQ(first->text(), "77");
  EXPECT_EQ(second->text(), "-");
  EXPECT_TRUE(log.Contains("3 locations but 2 labels"));
  EXPECT_TRUE(log.Contains("\"Bowling_nowhere\" is not a location"));
}

}  // namespace
