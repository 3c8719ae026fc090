#include "hud/InGameMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signals.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "engine/render/Sky.h"
#include "hud/FramePromptScript.h"
#include "hud/PinsDisplayScript.h"
#include "hud/PintCountScript.h"
#include "hud/ScoreTableScript.h"
#include "hud/StrikeNamesScript.h"
#include "hud/StrikeSpareScript.h"
#include "hud/ToogleImageButtonScript.h"
#include "match/AutoPlayer.h"
#include "match/BowlingScript.h"
#include "match/MatchFixture.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using Mode = ScoreCalc::PlayerMode;

constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b) {
  if (std::abs(a.x - b.x) < kEps && std::abs(a.y - b.y) < kEps && std::abs(a.z - b.z) < kEps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// The match HUD template in an otherwise empty scene, for a player mode and a screen size.
class HudTest : public ::testing::Test {
 protected:
  explicit HudTest(engine::Video video = engine::Video::None) : game(true, 1, video, 540, 960) {}

  engine::Engine& engine() { return game.engine(); }

  InGameMenu* Spawn(Mode mode, int width = 540, int height = 960) {
    Manager::Instance().GetScoreCalc().SetPlayerMode(mode);
    if (engine().window() == nullptr) engine().screen().Resize(width, height);
    GameObject* hud = engine().Instantiate("hud_match", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!hud) return nullptr;
    hudRoot = hud;
    game.RunFrames(1);  // Start
    return hud->GetComponent<InGameMenu>();
  }
  // An object of the HUD by its path ("HUD/TapToPlay"), active or not.
  GameObject* Obj(const std::string& path) {
    const std::string prefix = "HUD/";
    if (!hudRoot || path.rfind(prefix, 0) != 0) return nullptr;
    engine::Transform* t = hudRoot->transform().Find(path.substr(prefix.size()));
    EXPECT_TRUE(t) << path;
    return t ? &t->gameObject() : nullptr;
  }
  glm::vec3 Pos(const std::string& path) { return Obj(path)->transform().position(); }

  // A controller that never runs (its object is inactive), holding a player record: enough for
  // the HUD's questions about split balls and pause without a match behind it.
  BowlingScript* IdleController(int splitBalls) {
    GameObject* o = engine().CreateObject("Controller");
    o->SetActive(false);
    auto* bs = o->AddComponent<BowlingScript>();
    bs->currentPlayer = std::make_shared<ScoreCalc::playerClass>();
    bs->currentPlayer->totalSplitBalls = splitBalls;
    return bs;
  }

  void Click(InGameMenu* hud, const std::string& path) {
    auto* root = hud->gameObject().GetComponent<engine::UiRoot>();
    glm::vec2 p(root->camera()->WorldToScreenPoint(Pos(path)));
    engine().input().PushPress(p);
    game.RunFrames(1);
    engine().input().PushRelease(p);
    game.RunFrames(1);
  }

  testing_support::TestGame game;
  GameObject* hudRoot = nullptr;
};

// ---- layout by screen shape ----

struct RatioCase {
  int width, height;
  const char* anchor;
  const char* logged;
};

class HudLayout : public HudTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(HudLayout, KeepsTheControlsToTheirScreenEdgesAtEveryShape) {
  const RatioCase& c = GetParam();
  engine::LogCapture log;
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode, c.width, c.height);
  ASSERT_TRUE(hud);
  EXPECT_TRUE(log.Has(std::string("screen ratio: ") + c.logged));
  // The 9:16 spots, measured from the screen's corners in units (the screen is 2 high).
  const float halfWidth = static_cast<float>(c.width) / static_cast<float>(c.height);
  const float kPauseIn = 0.5625f - 0.452f, kTriangleIn = 0.5625f - 0.434f;
  const glm::vec3 pause = Pos("HUD/PauseButton");
  EXPECT_NEAR(pause.x, halfWidth - kPauseIn, kEps);
  EXPECT_NEAR(pause.y, 0.47f, kEps);
  EXPECT_NEAR(Pos("HUD/TrianglePins").x, -halfWidth + kTriangleIn, kEps);
  EXPECT_NEAR(Pos("HUD/TrianglePins").y, 0.47f, kEps);
  if (std::string(c.anchor) == "9_16") {  // the shape the game is drawn for: its anchor pair still holds
    EXPECT_TRUE(Near(pause, Pos("HUD/Anchors/pause_9_16")));
    EXPECT_TRUE(Near(Pos("HUD/TrianglePins"), Pos("HUD/Anchors/pinTriagle_9_16")));
  }
  // The pause menu sits beside the button, parked half a screen to the right; the split-ball
  // control mirrors the button.
  EXPECT_NEAR(hud->optionMenuShowPos.x, pause.x - 0.05f, kEps);
  EXPECT_NEAR(hud->optionMenuHidePos.x, pause.x + 0.45f, kEps);
  EXPECT_NEAR(hud->optionMenuShowPos.y, Pos("HUD/OptionMenu").y, kEps);
  EXPECT_NEAR(Pos("HUD/SplitBallButton").x, -pause.x, kEps);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HudLayout,
                         ::testing::Values(RatioCase{480, 800, "480_800", "1.666667"},
                                           RatioCase{600, 1024, "600_1200", "1.706667"},
                                           RatioCase{1080, 1920, "9_16", "1.777778"},
                                           RatioCase{800, 1280, "10_16", "1.6"},
                                           RatioCase{768, 1024, "3_4", "1.333333"},
                                           RatioCase{640, 960, "default_2_3", "1.5"},
                                           RatioCase{540, 1080, "default_2_3", "2"},
                                           RatioCase{1080, 2340, "default_2_3", "2.166667"}),
                         [](const auto& info) { return std::string(info.param.anchor) + "_" + std::to_string(info.index); });

// ---- the score panel ----

TEST_F(HudTest, SingleModeStartsWithTheTableAndTapToPlayOutOfSight) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->IsTableScoreHidden());
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayHidePos));
  EXPECT_TRUE(Near(hud->scoreDisplayHidePos, hud->scoreDisplayShowPos + glm::vec3(0, 1, 0)));
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_EQ(Pos("HUD/TapToPlay").x, -200.0f);
  EXPECT_TRUE(hud->IsTriangleHidden());
  EXPECT_FALSE(Obj("HUD/TrianglePins")->activeSelf());
  EXPECT_FALSE(Obj("HUD/ResultSingle")->activeSelf());
}

TEST_F(HudTest, TheTableComesInBelowTheTopOfTheSafeArea) {
  struct Case {
    const char* name;
    engine::Rect safe;
    float lowered;  // units
  };
  // 48 of 960 pixels is 64 of the GUI's 1280, 0.1 units.
  const Case cases[] = {{"a notch at the top", {0.0f, 0.0f, 540.0f, 912.0f}, 0.1f},
                        {"a bar at the foot only", {0.0f, 48.0f, 540.0f, 912.0f}, 0.0f},
                        {"no insets", {0.0f, 0.0f, 540.0f, 960.0f}, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().screen().Resize(540, 960);
    engine().screen().safeArea = c.safe;
    GameObject* hud = engine().Instantiate("hud_match", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(hud);
    hudRoot = hud;
    game.RunFrames(1);
    auto* menu = hud->GetComponent<InGameMenu>();
    EXPECT_NEAR(menu->scoreDisplayShowPos.y, 0.78f - c.lowered, kEps);
    EXPECT_NEAR(menu->scoreDisplayHidePos.y, 1.78f - c.lowered, kEps);
    engine().Destroy(hud);
    game.RunFrames(1);
  }
}

TEST_F(HudTest, AnAnimatedShowArrivesAfterTheSlideTimeAndThenOffersTheNextTurn) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  hud->OnTapToPlay();  // the first player taps; the table leaves
  game.RunSeconds(0.5f);
  ASSERT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayHidePos));
  const int shownBefore = engine().signals().Count("tap-to-play");

  hud->hideScoreTable(false, true);
  EXPECT_FALSE(hud->IsTableScoreHidden());
  game.RunSeconds(hud->scoreDisplayMoveTime - 0.1f);
  EXPECT_FALSE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayShowPos)) << "arrived early";
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_EQ(engine().signals().Count("tap-to-play"), shownBefore);
  game.RunSeconds(0.2f);
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayShowPos));
  // On arrival the next player is offered tap-to-play.
  EXPECT_TRUE(hud->tapToPlayShowing());
  EXPECT_TRUE(Near(Pos("HUD/TapToPlay"), hud->tapToPlayButtonShowPos));
  EXPECT_EQ(engine().signals().Count("tap-to-play"), shownBefore + 1);
  // Multi-player tables wait for the tap: no auto-hide.
  game.RunSeconds(6.0f);
  EXPECT_FALSE(hud->IsTableScoreHidden());
  EXPECT_TRUE(Obj("HUD/ScoreDisplay")->activeSelf());
}

TEST_F(HudTest, SingleModeHidesTheTableFourSecondsAfterTheSlideBegan) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  hud->hideScoreTable(false, true);
  game.RunSeconds(hud->scoreDisplayMoveTime + 0.1f);
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayShowPos));
  EXPECT_FALSE(hud->tapToPlayShowing()) << "single play never waits for a tap";
  game.RunSeconds(hud->scoreTableTimeOut - hud->scoreDisplayMoveTime - 0.2f);  // 3.9 s in
  EXPECT_FALSE(hud->IsTableScoreHidden());
  game.RunSeconds(0.2f);  // 4.1 s in
  EXPECT_TRUE(hud->IsTableScoreHidden());
  EXPECT_TRUE(Obj("HUD/ScoreDisplay")->activeSelf()) << "switched off before it slid out";
  game.RunSeconds(hud->scoreDisplayMoveTime + 0.1f);
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayHidePos));
  EXPECT_FALSE(Obj("HUD/ScoreDisplay")->activeSelf());

  // Shown again after a throw: back on, and a new show restarts the four seconds.
  hud->hideScoreTable(false, true);
  EXPECT_TRUE(Obj("HUD/ScoreDisplay")->activeSelf());
  game.RunSeconds(2.0f);
  hud->hideScoreTable(false, true);
  game.RunSeconds(3.0f);
  EXPECT_FALSE(hud->IsTableScoreHidden()) << "the first show's timer was not replaced";
  game.RunSeconds(1.2f);
  EXPECT_TRUE(hud->IsTableScoreHidden());
}

TEST_F(HudTest, CellsGoToThePanelsLabelsAndUnknownNamesChangeNothing) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  auto text = [this](const std::string& cell) {
    return Obj("HUD/ScoreDisplay/" + cell)->GetComponent<engine::Label>()->text();
  };
  hud->SetCellValue("cell_3_2", "/");
  hud->SetCellValue("total_all", "187");
  hud->setPlayerName("Ann");
  EXPECT_EQ(text("cell_3_2"), "/");
  EXPECT_EQ(text("total_all"), "187");
  EXPECT_EQ(text("player"), "Ann");
  hud->SetCellValue("cell_11_1", "X");
  hud->SetCellValue("player", "Bo");
  EXPECT_EQ(text("player"), "Ann");
  hud->ClearAllCells();
  for (const std::string& cell : ScoreCellNames()) EXPECT_EQ(text(cell), kBlankCell) << cell;
  EXPECT_EQ(text("player"), "Ann") << "clearing the cells leaves the name";
}

// ---- tap to play ----

TEST_F(HudTest, MultiPlayerStartsWaitingForATapAndSaysSo) {
  InGameMenu* hud = Spawn(ScoreCalc::CPUMode);
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->tapToPlayShowing());
  EXPECT_TRUE(Obj("HUD/ScoreDisplay")->activeSelf());
  EXPECT_FALSE(hud->IsTableScoreHidden());
  EXPECT_EQ(engine().signals().Count("tap-to-play"), 1);
}

TEST_F(HudTest, ATapWhileNotPausedHidesTheControlAndTheTable) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  engine::LogCapture log;
  Click(hud, "HUD/TapToPlay");  // through the button the template binds
  EXPECT_TRUE(log.Has("tapToPlayButtonPressed"));
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_EQ(Pos("HUD/TapToPlay").x, -200.0f);
  EXPECT_TRUE(hud->IsTableScoreHidden());
  EXPECT_TRUE(hud->IsTriangleHidden());
  game.RunSeconds(0.25f);
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayHidePos)) << "the table slides out in 0.2 s";
}

TEST_F(HudTest, ATapWhilePausedDoesNothing) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  hud->OnPauseButton();
  ASSERT_TRUE(bs->IsPause());
  engine::LogCapture log;
  hud->OnTapToPlay();
  EXPECT_TRUE(log.Has("Pause"));
  EXPECT_TRUE(hud->tapToPlayShowing());
  EXPECT_FALSE(hud->IsTableScoreHidden());
  game.RunSeconds(0.5f);
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayShowPos));
}

// ---- hiding and restoring ----

struct ResumeCase {
  const char* name;
  bool tappedFirst;  // the control was hidden when the HUD was hidden
};

class HudResume : public HudTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(HudResume, BringsTapToPlayBackOnlyIfItWasShowing) {
  InGameMenu* hud = Spawn(ScoreCalc::ThreePlayerMode);
  ASSERT_TRUE(hud);
  if (GetParam().tappedFirst) {
    hud->OnTapToPlay();
    game.RunSeconds(0.5f);
  }
  hud->HideAll();
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_FALSE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_FALSE(Obj("HUD/TrianglePins")->activeSelf());
  EXPECT_TRUE(hud->IsTableScoreHidden());
  EXPECT_TRUE(Near(Pos("HUD/ScoreDisplay"), hud->scoreDisplayHidePos));
  game.RunFrames(3);

  hud->Resume();
  EXPECT_EQ(hud->tapToPlayShowing(), !GetParam().tappedFirst);
  EXPECT_TRUE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_TRUE(Obj("HUD/TrianglePins")->activeSelf());
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
}

INSTANTIATE_TEST_SUITE_P(States, HudResume,
                         ::testing::Values(ResumeCase{"WhileWaitingForATap", false}, ResumeCase{"AfterTheTap", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, SingleModeResumeNeverShowsTapToPlay) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  hud->HideAll();
  hud->Resume();
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_EQ(engine().signals().Count("tap-to-play"), 0);
}

// ---- split ball ----

struct SplitCase {
  const char* name;
  Mode mode;
  int splitBalls;
  bool shown;
};

class HudSplitBall : public HudTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(HudSplitBall, TheButtonShowsInSinglePlayWithASplitBallOnly) {
  const SplitCase& c = GetParam();
  InGameMenu* hud = Spawn(c.mode);
  ASSERT_TRUE(hud);
  EXPECT_FALSE(Obj("HUD/SplitBallButton")->activeSelf()) << "no controller: no split balls";
  hud->bowlingScript = IdleController(c.splitBalls);
  hud->showSplitBallButton();
  EXPECT_EQ(Obj("HUD/SplitBallButton")->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, HudSplitBall,
                         ::testing::Values(SplitCase{"SingleWithOne", ScoreCalc::SingleMode, 1, true},
                                           SplitCase{"SingleWithNone", ScoreCalc::SingleMode, 0, false},
                                           SplitCase{"TwoPlayers", ScoreCalc::TwoPlayerMode, 2, false},
                                           SplitCase{"AgainstTheComputer", ScoreCalc::CPUMode, 2, false},
                                           SplitCase{"FourPlayers", ScoreCalc::FourPlayerMode, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TakingTheLastSplitBallHidesTheButton) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(2);
  hud->bowlingScript = bs;
  hud->showSplitBallButton();
  Click(hud, "HUD/SplitBallButton");
  EXPECT_TRUE(Obj("HUD/SplitBallDlg")->activeSelf());
  Click(hud, "HUD/SplitBallDlg/Yes");
  EXPECT_FALSE(Obj("HUD/SplitBallDlg")->activeSelf());
  EXPECT_TRUE(bs->m_allowSplitBall);
  EXPECT_EQ(bs->GetCurrentPlayerSplitBalls(), 1);
  EXPECT_TRUE(Obj("HUD/SplitBallButton")->activeSelf());
  hud->OnSplitBall();
  hud->OnSplitBallNo();
  EXPECT_FALSE(bs->m_allowSplitBall);
  EXPECT_EQ(bs->GetCurrentPlayerSplitBalls(), 1);
  hud->OnSplitBall();
  hud->OnSplitBallYes();
  EXPECT_EQ(bs->GetCurrentPlayerSplitBalls(), 0);
  EXPECT_FALSE(Obj("HUD/SplitBallButton")->activeSelf());
}

// ---- pause, triangle, end ----

TEST_F(HudTest, ThePauseButtonTogglesThePauseAndItsMenu) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  auto icons = [this] {
    return std::make_pair(Obj("HUD/PauseButton/PauseIcon")->activeSelf(), Obj("HUD/PauseButton/PlayIcon")->activeSelf());
  };
  EXPECT_EQ(icons(), std::make_pair(true, false)) << "a running game shows the pause icon";
  engine::LogCapture log;
  Click(hud, "HUD/PauseButton/PauseIcon");
  EXPECT_TRUE(log.Has("isPauseButtonPressed: True"));
  EXPECT_TRUE(hud->isPauseButtonPressed);
  EXPECT_TRUE(bs->IsPause());
  EXPECT_EQ(icons(), std::make_pair(false, true)) << "a paused game shows the play icon";
  game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  EXPECT_TRUE(Near(Pos("HUD/OptionMenu"), hud->optionMenuShowPos));
  EXPECT_TRUE(bs->IsPause()) << "the menu's arrival changes nothing";
  Click(hud, "HUD/PauseButton/PlayIcon");  // the same button, now showing its other face
  EXPECT_TRUE(log.Has("isPauseButtonPressed: False"));
  EXPECT_FALSE(bs->IsPause());
  EXPECT_EQ(icons(), std::make_pair(true, false));
  game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  EXPECT_TRUE(Near(Pos("HUD/OptionMenu"), hud->optionMenuHidePos));

  // The other control target is the same toggle; hiding the button closes the menu and shows the
  // play face, showing it again shows the pause face.
  hud->pauseButtonPressed(Obj("HUD/PauseButton"));
  EXPECT_TRUE(bs->IsPause());
  hud->showPauseButton(false);
  EXPECT_FALSE(hud->isPauseButtonPressed);
  EXPECT_FALSE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_EQ(icons(), std::make_pair(false, true));
  hud->showPauseButton(true);
  EXPECT_EQ(icons(), std::make_pair(true, false));
}

// ---- the pause menu's screens ----

struct ScreenCase {
  const char* button;       // in HUD/OptionMenu
  InGameMenu::CurrentScreen screen;
  const char* window;       // what opens
  const char* closeButton;  // the window's own way back; null: the back key
};

class HudScreens : public HudTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void BackKey() {
    engine().input().PushKeyDown(engine::Key::Escape);
    game.RunFrames(1);
    engine().input().PushKeyUp(engine::Key::Escape);
    game.RunFrames(1);
  }
};

TEST_P(HudScreens, EachOptionOpensItsScreenOverAStoppedMatchAndItsWayBackReturnsToPlay) {
  const ScreenCase& c = GetParam();
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  ASSERT_TRUE(hud->tapToPlayShowing());
  hud->OnPauseButton();
  game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  Click(hud, std::string("HUD/OptionMenu/") + c.button);

  EXPECT_EQ(hud->curScreen, c.screen);
  EXPECT_TRUE(Obj(c.window)->activeSelf());
  EXPECT_FALSE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_FALSE(hud->tapToPlayShowing());
  EXPECT_TRUE(bs->IsPause());
  EXPECT_EQ(engine().time().timeScale(), 0.0f) << "the match's clock stands still behind the screen";
  // The pause menu still leaves, on the real clock (game time stands: count frames).
  game.RunFrames(static_cast<int>((hud->optiomMenuMoveTime + 0.1f) * 60.0f));
  EXPECT_TRUE(Near(Pos("HUD/OptionMenu"), hud->optionMenuHidePos));

  if (c.closeButton) {
    Click(hud, c.closeButton);
  } else {
    BackKey();
  }
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
  EXPECT_FALSE(Obj(c.window)->activeSelf());
  EXPECT_TRUE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_FALSE(hud->isPauseButtonPressed);
  EXPECT_FALSE(bs->IsPause());
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_TRUE(hud->tapToPlayShowing()) << "tap-to-play was showing: it comes back";
}

// The back key on every screen; the HUD's own windows also by their own buttons (the catalogue and
// alley windows' buttons belong to their templates).
INSTANTIATE_TEST_SUITE_P(
    Screens, HudScreens,
    ::testing::Values(
        ScreenCase{"BallButton", InGameMenu::BallScreen, "HUD/PinBallSelectionWindow", nullptr},
        ScreenCase{"PinButton", InGameMenu::PinScreen, "HUD/PinBallSelectionWindow", nullptr},
        ScreenCase{"AlleyButton", InGameMenu::AlleyMatGroupScreen, "HUD/AlleyMatGroup", nullptr},
        ScreenCase{"HelpButton", InGameMenu::HelpScreen, "HUD/Help", nullptr},
        ScreenCase{"HelpButton", InGameMenu::HelpScreen, "HUD/Help", "HUD/Help/Panel/BackButton"},
        ScreenCase{"SettingsButton", InGameMenu::SettingScreen, "HUD/Settings", nullptr},
        ScreenCase{"SettingsButton", InGameMenu::SettingScreen, "HUD/Settings", "HUD/Settings/Panel/BackButton"},
        ScreenCase{"QuitButton", InGameMenu::QuitScreen, "HUD/BackToMenu", nullptr},
        ScreenCase{"QuitButton", InGameMenu::QuitScreen, "HUD/BackToMenu", "HUD/BackToMenu/Panel/NoButton"}),
    [](const auto& info) {
      return std::string(info.param.button) + (info.param.closeButton ? "_OwnButton" : "_BackKey");
    });

TEST_F(HudScreens, TheCataloguesShowTheirOwnViewAndTheMainCameraStaysOffBehindThem) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  GameObject* cam = engine().CreateObject("Main Camera");
  hud->mainCamera = cam->AddComponent<engine::Camera>();
  hud->OnBallSelection();
  EXPECT_TRUE(Obj("HUD/PinBallSelectionWindow/BallView")->activeSelf());
  EXPECT_FALSE(Obj("HUD/PinBallSelectionWindow/PinView")->activeSelf());
  EXPECT_FALSE(cam->activeSelf());
  BackKey();
  EXPECT_TRUE(cam->activeSelf());
  hud->OnPinSelection();
  EXPECT_FALSE(Obj("HUD/PinBallSelectionWindow/BallView")->activeSelf());
  EXPECT_TRUE(Obj("HUD/PinBallSelectionWindow/PinView")->activeSelf());
  EXPECT_FALSE(cam->activeSelf());
  hud->OnBackFromPinBallSelection();
  EXPECT_TRUE(cam->activeSelf());
  hud->OnAlleyMatGroup();
  EXPECT_FALSE(cam->activeSelf());
  BackKey();
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_FALSE(Obj("HUD/AlleyMatGroup")->activeSelf());

  // The two windows are templates of their own: every button asking for one of the HUD's operations
  // reaches the HUD, and each of the operations has its button.
  std::map<std::string, int> asked = {{"OnBallSelectionBackButton", 0}, {"OnPinSelectionBackButton", 0},
                                      {"OnBackFromPinBallSelection", 0}, {"OnBackFromAlleyMatGroup", 0}};
  std::function<void(GameObject&)> check = [&](GameObject& o) {
    for (auto* b : o.GetComponents<engine::Button>()) {
      auto it = asked.find(b->onClick);
      if (it == asked.end()) continue;
      ++it->second;
      EXPECT_EQ(b->target.get(), hudRoot) << o.name() << " " << b->onClick;
    }
    for (engine::Transform* child : o.transform().children()) check(child->gameObject());
  };
  check(*Obj("HUD/PinBallSelectionWindow"));
  check(*Obj("HUD/AlleyMatGroup"));
  for (const auto& [op, buttons] : asked) EXPECT_GE(buttons, 1) << op;
}

// The back key in the play view, and on help opened by helpButtonPressed (which leaves curScreen as
// it was), does nothing at all.
TEST_F(HudScreens, TheBackKeyDoesNothingInThePlayViewNorOnHelpOpenedWithoutAScreen) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  BackKey();
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
  EXPECT_FALSE(Obj("HUD/BackToMenu")->activeSelf()) << "the back key does not ask to quit";
  EXPECT_TRUE(Obj("HUD/PauseButton")->activeSelf());
  EXPECT_TRUE(hud->tapToPlayShowing());
  EXPECT_FALSE(bs->IsPause());

  hud->helpShowPos = glm::vec3(0.0f, 0.1f, 0.0f);
  hud->helpButtonPressed(nullptr);
  EXPECT_TRUE(Obj("HUD/Help")->activeSelf());
  EXPECT_TRUE(Near(Pos("HUD/Help"), hud->helpShowPos));
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
  BackKey();
  EXPECT_TRUE(Obj("HUD/Help")->activeSelf());
  EXPECT_TRUE(bs->IsPause());
  EXPECT_FALSE(Obj("HUD/PauseButton")->activeSelf());
  Click(hud, "HUD/Help/Panel/BackButton");
  EXPECT_FALSE(Obj("HUD/Help")->activeSelf());
  EXPECT_FALSE(bs->IsPause());
  EXPECT_TRUE(hud->tapToPlayShowing());
}

TEST_F(HudScreens, SharingPostsTheGamesLinkAndLeavesTheHudAsItIs) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  hud->OnPauseButton();
  game.RunSeconds(hud->optiomMenuMoveTime + 0.1f);
  engine::LogCapture log;
  Click(hud, "HUD/OptionMenu/ShareButton");
  EXPECT_TRUE(log.Contains("would share"));
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
  EXPECT_TRUE(hud->isPauseButtonPressed);
  EXPECT_TRUE(bs->IsPause());
  EXPECT_EQ(engine().time().timeScale(), 1.0f);

  // The share window (opened by no control of the match) and the no-more-games dialog close to play.
  Obj("HUD/ShareWindow")->SetActive(true);
  hud->curScreen = InGameMenu::ShareWindow;
  BackKey();
  EXPECT_FALSE(Obj("HUD/ShareWindow")->activeSelf());
  EXPECT_EQ(hud->curScreen, InGameMenu::PlayerScreen);
  EXPECT_FALSE(bs->IsPause());
  Obj("HUD/NoMoreGameDlg")->SetActive(true);
  Click(hud, "HUD/NoMoreGameDlg/Panel/OkButton");
  EXPECT_FALSE(Obj("HUD/NoMoreGameDlg")->activeSelf());
  EXPECT_TRUE(Obj("HUD/PauseButton")->activeSelf());
}

TEST_F(HudScreens, YesToQuittingLoadsTheMainMenuWithTheClockRunning) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  hud->OnBacktoMainMenu();
  ASSERT_EQ(engine().time().timeScale(), 0.0f);
  Click(hud, "HUD/BackToMenu/Panel/YesButton");
  game.RunFrames(2);
  EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

// ---- noon and sunset ----

TEST_F(HudTest, TheNoonSunsetControlSwitchesTheSkyAndShowsWhatATapBrings) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  BowlingScript* bs = IdleController(0);
  bs->sky = engine().CreateObject("Sky")->AddComponent<engine::Sky>();
  hud->bowlingScript = bs;
  auto faces = [this] {
    return std::make_pair(Obj("HUD/SunSunsetButton/SunIcon")->activeSelf(), Obj("HUD/SunSunsetButton/MoonIcon")->activeSelf());
  };
  EXPECT_FALSE(Obj("HUD/SunSunsetButton")->activeSelf()) << "only locations that offer it show it";
  hud->SetEnableSunSunset(true);
  EXPECT_TRUE(Obj("HUD/SunSunsetButton")->activeSelf());
  ASSERT_TRUE(bs->IsNoon());
  EXPECT_EQ(faces(), std::make_pair(false, true)) << "at noon the control offers the sunset";
  Click(hud, "HUD/SunSunsetButton");
  EXPECT_FALSE(bs->IsNoon());
  EXPECT_EQ(faces(), std::make_pair(true, false));
  hud->OnNoonSunsetButton();
  EXPECT_TRUE(bs->IsNoon());
  EXPECT_EQ(faces(), std::make_pair(false, true));

  // Hidden with the HUD and back with it.
  hud->HideAll();
  EXPECT_FALSE(Obj("HUD/SunSunsetButton")->activeSelf());
  hud->Resume();
  EXPECT_TRUE(Obj("HUD/SunSunsetButton")->activeSelf());
  // A location without it keeps it hidden through a Resume.
  hud->SetEnableSunSunset(false);
  hud->HideAll();
  hud->Resume();
  EXPECT_FALSE(Obj("HUD/SunSunsetButton")->activeSelf());

  // Without its two-image script the control does nothing at all.
  hud->sunSunsetButtonScript = {};
  hud->OnNoonSunsetButton();
  EXPECT_TRUE(bs->IsNoon());
}

// ---- the score table and the banners ----

struct TableCase {
  const char* name;
  bool ownTable;  // scoreTableScript points at a second table; none when false
};

class HudTableForwarding : public HudTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(HudTableForwarding, CellsGoToTheTableScriptOrElseToThePanelsLabels) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  GameObject* panel = Obj("HUD/ScoreDisplay");
  GameObject* other = nullptr;
  if (GetParam().ownTable) {
    other = engine().Instantiate("score_table", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(other);
    hud->scoreTableScript = other->GetComponent<ScoreTableScript>();
  } else {
    hud->scoreTableScript = {};
  }
  auto text = [](GameObject* table, const std::string& cell) {
    return table->transform().Find(cell)->gameObject().GetComponent<engine::Label>()->text();
  };
  GameObject* written = other ? other : panel;
  hud->ClearAllCells();
  hud->setPlayerName("Ann");
  hud->SetCellValue("cell_10_3", "X");
  hud->SetCellValue("total_all", "300");
  hud->SetCellValue("cell_11_1", "9");  // outside the table
  EXPECT_EQ(text(written, "player"), "Ann");
  EXPECT_EQ(text(written, "cell_10_3"), "X");
  EXPECT_EQ(text(written, "total_all"), "300");
  if (other) {
    EXPECT_NE(text(panel, "player"), "Ann") << "the HUD's own panel took the forwarded name";
    EXPECT_NE(text(panel, "cell_10_3"), "X");
  }
  hud->ClearAllCells();
  EXPECT_EQ(text(written, "cell_10_3"), kBlankCell);
  EXPECT_EQ(text(written, "player"), "Ann");
}

INSTANTIATE_TEST_SUITE_P(Tables, HudTableForwarding,
                         ::testing::Values(TableCase{"ThroughTheTableScript", true}, TableCase{"ThePanelsOwnLabels", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheTemplateWiresTheTableAndEveryBanner) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->scoreTableScript.get(), Obj("HUD/ScoreDisplay")->GetComponent<ScoreTableScript>());
  EXPECT_EQ(hud->pinCountScript.get(), Obj("HUD/Banners/PinCount")->GetComponent<PintCountScript>());
  EXPECT_EQ(hud->strikeScript.get(), Obj("HUD/Banners/Strike")->GetComponent<StrikeSpareScript>());
  EXPECT_EQ(hud->spareScript.get(), Obj("HUD/Banners/Spare")->GetComponent<StrikeSpareScript>());
  EXPECT_EQ(hud->strikeNamesScript.get(), Obj("HUD/Banners/StrikeNames")->GetComponent<StrikeNamesScript>());
  EXPECT_EQ(hud->framePromptScript.get(), Obj("HUD/Banners/FramePrompt")->GetComponent<FramePromptScript>());
  EXPECT_TRUE(hud->pauseButtonScript);
  EXPECT_TRUE(hud->sunSunsetButtonScript);
}

TEST_F(HudTest, ThrowResultsPopUpTheirBanners) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  game.RunFrames(1);  // the banners take their labels at start
  auto scale = [](StrikeSpareScript* s) { return s->graphic->transform().localScale().x; };
  hud->showPinCount(7);
  EXPECT_EQ(hud->pinCountScript->label->text(), "7");
  hud->showStrikeName("Turkey");
  EXPECT_EQ(hud->strikeNamesScript->label->text(), "Turkey");
  hud->showFramePrompt(4, 62);
  EXPECT_EQ(hud->framePromptScript->m_frameLabel->text(), "4");
  EXPECT_EQ(hud->framePromptScript->m_scoreLabel->text(), "62");

  // A strike in frame 1 pops up the strike banner only; a spare then pops up the spare banner only.
  BowlingScript* bs = IdleController(0);
  hud->bowlingScript = bs;
  ScoreCalc::playerClass& p = *bs->currentPlayer;
  p.frameNumber = 1;
  p.needNewFrame = true;
  p.isFirstBall = false;
  p.Scores[0].isStrike = true;
  ASSERT_TRUE(bs->isStrike());
  ASSERT_FALSE(bs->isSpare());
  hud->showNewStrikeSpare();
  game.RunSeconds(1.0f);
  EXPECT_GT(scale(hud->strikeScript.get()), 0.5f);
  EXPECT_LT(scale(hud->spareScript.get()), 0.01f);
  game.RunSeconds(3.0f);
  ASSERT_LT(scale(hud->strikeScript.get()), 0.01f);

  p.Scores[0].isStrike = false;
  p.Scores[0].isSpare = true;
  p.Scores[0].firstBall = 6;
  p.isFirstBall = true;
  ASSERT_TRUE(bs->isSpare());
  ASSERT_FALSE(bs->isStrike());
  hud->showNewStrikeSpare();
  game.RunSeconds(1.0f);
  EXPECT_GT(scale(hud->spareScript.get()), 0.5f);
  EXPECT_LT(scale(hud->strikeScript.get()), 0.01f);
}

TEST_F(HudTest, WithoutTheOptionalBannersTheirResultsAreSkipped) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  hud->strikeNamesScript = {};
  hud->framePromptScript = {};
  hud->pinCountScript = {};
  hud->showStrikeName("Double");
  hud->showFramePrompt(2, 10);
  hud->showPinCount(3);
  game.RunSeconds(0.5f);
  for (const char* banner : {"StrikeNames", "FramePrompt", "PinCount"})
    EXPECT_LT(Obj(std::string("HUD/Banners/") + banner + "/Group")->transform().localScale().x, 0.01f) << banner;
}

TEST_F(HudTest, HidePinReachesTheTrianglesPins) {
  InGameMenu* hud = Spawn(ScoreCalc::SingleMode);
  ASSERT_TRUE(hud);
  hud->showTrianglePin(true);
  hud->hidePin(10, true);
  hud->hidePin(1, true);
  EXPECT_FALSE(Obj("HUD/TrianglePins/pin_10")->activeSelf());
  EXPECT_FALSE(Obj("HUD/TrianglePins/pin_1")->activeSelf());
  EXPECT_TRUE(Obj("HUD/TrianglePins/pin_5")->activeSelf());
  hud->hidePin(1, false);
  EXPECT_TRUE(Obj("HUD/TrianglePins/pin_1")->activeSelf());
  hud->hidePin(0, true);  // out of range: ignored
  hud->hidePin(11, true);
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(Obj("HUD/TrianglePins/pin_" + std::to_string(n))->activeSelf()) << n;
}

// What each result screen shows is tested with the screens (ResultScreensTest); here, that the HUD
// steps aside and opens the screen of the mode.
TEST_F(HudTest, TheEndOfTheGameShowsTheResultPanelOfTheMode) {
  for (Mode mode : {ScoreCalc::SingleMode, ScoreCalc::CPUMode}) {
    SCOPED_TRACE(static_cast<int>(mode));
    if (hudRoot) engine().Destroy(hudRoot);
    InGameMenu* hud = Spawn(mode);
    ASSERT_TRUE(hud);
    ScoreCalc& calc = Manager::Instance().GetScoreCalc();
    calc.SetupPlayer();
    calc.GetPlayer1()->totalScore = 187;
    engine::LogCapture log;
    hud->ShowEndGame();
    EXPECT_TRUE(log.Has("ShowEndGame"));
    const bool single = mode == ScoreCalc::SingleMode;
    EXPECT_EQ(Obj("HUD/ResultSingle")->activeSelf(), single);
    EXPECT_EQ(Obj("HUD/ResultMulti")->activeSelf(), !single);
    EXPECT_EQ(Obj(single ? "HUD/ResultSingle/Total" : "HUD/ResultMulti/Total1")->GetComponent<engine::Label>()->text(),
              "187");
    EXPECT_FALSE(Obj("HUD/PauseButton")->activeSelf());
    EXPECT_TRUE(hud->IsTableScoreHidden());
  }
}

// ---- a HUD whose scene provides nothing ----

class BareHud : public ::testing::Test {
 protected:
  BareHud() {
    game.WriteScene("Bare", R"({"objects": [{"name": "HUD", "components": [{"type": "InGameMenu"}]}]})");
  }
  testing_support::TestGame game;
};

TEST_F(BareHud, EveryOperationSkipsWhatIsMissingAndTheTurnStillPasses) {
  for (Mode mode : {ScoreCalc::SingleMode, ScoreCalc::TwoPlayerMode}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Manager::Instance().GetScoreCalc().SetPlayerMode(mode);
    game.Load("Bare");
    game.RunFrames(1);
    auto* hud = game.engine().Find("HUD")->GetComponent<InGameMenu>();
    ASSERT_TRUE(hud);
    const int before = game.engine().signals().Count("tap-to-play");
    hud->hideScoreTable(false, true);  // no panel: it has "arrived" at once
    EXPECT_EQ(game.engine().signals().Count("tap-to-play"), before + (mode == ScoreCalc::SingleMode ? 0 : 1));
    hud->OnTapToPlay();
    hud->OnPauseButton();
    hud->OnPauseButton();
    hud->hidePin(3, true);
    hud->showTrianglePin(true);
    hud->setPlayerNameTurn("Bo");
    hud->SetCellValue("cell_1_1", "X");
    hud->ClearAllCells();
    hud->OnSplitBall();
    hud->OnSplitBallYes();
    hud->OnSplitBallNo();
    hud->OnNoonSunsetButton();
    hud->showNewStrikeSpare();
    hud->HideAll();
    hud->Resume();
    hud->ShowEndGame();
    game.RunSeconds(6.0f);
    EXPECT_TRUE(hud->IsTableScoreHidden()) << "the end of the game hides the table";
  }
}

// ---- what the player sees ----

class HudPicture : public HudTest {
 protected:
  HudPicture() : HudTest(engine::Video::Offscreen) {}
  void SetUp() override {
    if (!engine().videoError().empty()) GTEST_SKIP() << engine().videoError();
  }
};

TEST_F(HudPicture, TheTableAndControlsAreDrawnWhereTheyBelong) {
  InGameMenu* hud = Spawn(ScoreCalc::TwoPlayerMode);
  ASSERT_TRUE(hud);
  // A dark world behind the HUD.
  auto* cam = engine().CreateObject("World")->AddComponent<engine::Camera>();
  cam->clearFlags = "color";
  cam->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  ScoreCalc calc;
  ScoreCalc::playerClass p;
  for (int left : {0, 3, 0, 0, 1, 0}) {
    int fallen = 0;
    std::string name;
    calc.CalResult(p, left, fallen, name);
  }
  hud->ClearAllCells();
  hud->setPlayerName("Player 1");
  for (const auto& [cell, value] : FillScoreCells(calc, p)) hud->SetCellValue(cell, value);
  hud->setPlayerNameTurn("Player 2");
  hud->showTrianglePin(true);
  hud->hidePin(7, true);
  game.RunSeconds(hud->optiomMenuMoveTime + 0.2f);  // the pause menu parks off screen

  auto path = game.data().path() / "hud.png";
  ASSERT_FALSE(engine().SaveScreenshot(path.string()));
  // Set TENPIN_KEEP_HUD_PNG to a file name to keep the picture for a look by eye.
  if (const char* keep = std::getenv("TENPIN_KEEP_HUD_PNG")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  engine::Image img;
  ASSERT_FALSE(engine::ReadPng(path.string(), img));
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  auto* root = hud->gameObject().GetComponent<engine::UiRoot>();
  auto screenOf = [&](const std::string& path) { return glm::vec2(root->camera()->WorldToScreenPoint(Pos(path))); };
  auto at = [&img](glm::vec2 s) { return img.at(static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y)); };
  // The panel's dark blue behind its frame numbers, and bright text in the game total's cell.
  const uint8_t* panel = at(screenOf("HUD/ScoreDisplay") + glm::vec2(0, -78));
  EXPECT_GT(panel[2], panel[0] + 20) << "no panel at the top";
  int bright = 0;
  const glm::vec2 total = screenOf("HUD/ScoreDisplay/total_all");
  for (int dx = -40; dx <= 0; ++dx)
    for (int dy = -12; dy <= 12; ++dy) {
      const uint8_t* q = at(total + glm::vec2(dx, dy));
      bright += (q[0] > 180 && q[1] > 150) ? 1 : 0;
    }
  EXPECT_GT(bright, 20) << "the game total is not drawn";
  // The tap-to-play button's orange face.
  const uint8_t* tap = at(screenOf("HUD/TapToPlay") + glm::vec2(-150, 0));
  EXPECT_GT(tap[0], 180);
  EXPECT_LT(tap[2], 90);
}

// ---- the flow between turns in a real match ----

class HudMatch : public match_test::MatchTest {
 protected:
  InGameMenu* hud() { return bowling() ? bowling()->inGameMenuScript.get() : nullptr; }
  /// Presses and releases the middle of a HUD control, as a finger would.
  void Tap(const engine::Ref<GameObject>& control) { ASSERT_TRUE(game_.TapWidget(control.get())); }
};

TEST_F(HudMatch, MultiPlayerWaitsForTheTapIgnoresItWhilePausedAndEndsWithoutOne) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::TwoPlayerMode);
  LoadMatch();
  InGameMenu* menu = hud();
  ASSERT_TRUE(menu);
  // No ball until the first tap, however long the table waits.
  EXPECT_FALSE(RunUntil([this] { return bowling()->ball() != nullptr; }, 8.0f));
  EXPECT_TRUE(menu->tapToPlayShowing());
  EXPECT_FALSE(menu->IsTableScoreHidden());

  // While paused the tap does nothing.
  menu->OnPauseButton();
  ASSERT_TRUE(bowling()->IsPause());
  engine::LogCapture log;
  Tap(menu->tapToPlayButton);
  EXPECT_TRUE(log.Has("tapToPlayButtonPressed"));
  EXPECT_TRUE(log.Has("Pause"));
  EXPECT_TRUE(menu->tapToPlayShowing());
  EXPECT_FALSE(RunUntil([this] { return bowling()->ball() != nullptr; }, 3.0f));

  menu->OnPauseButton();
  Tap(menu->tapToPlayButton);
  EXPECT_FALSE(menu->tapToPlayShowing());
  WaitForBall(5.0f);

  // The built-in player finishes the game: once the last frame is over the control never shows.
  engine().CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
  ScoreCalc& calc = manager().GetScoreCalc();
  int shownAfterTheEnd = 0;
  bool resultShown = RunUntil(
      [&] {
        if (calc.IsAllEnd() && menu->tapToPlayShowing()) ++shownAfterTheEnd;
        return menu->resultMulti && menu->resultMulti->activeSelf();
      },
      900.0f);
  ASSERT_TRUE(resultShown);
  EXPECT_EQ(shownAfterTheEnd, 0);
  EXPECT_FALSE(menu->tapToPlayShowing());
  EXPECT_FALSE(menu->pauseButton->activeSelf());
  EXPECT_TRUE(menu->IsTableScoreHidden());
}

TEST_F(HudMatch, SingleModeNeverWaitsAndHidesTheTableFourSecondsAfterItStartsIn) {
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  InGameMenu* menu = hud();
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->tapToPlayShowing());
  WaitForBall(10.0f);
  Throw();
  // The table comes in after the throw's pins are counted.
  ASSERT_TRUE(RunUntil([&] { return !menu->IsTableScoreHidden(); }, 20.0f));
  const float slideStart = now();
  // The next ball comes without any tap, and the table goes by itself.
  bool tapShown = false;
  float hiddenAt = -1.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        tapShown = tapShown || menu->tapToPlayShowing();
        if (hiddenAt < 0.0f && menu->IsTableScoreHidden()) hiddenAt = now();
        return BallWaiting() && hiddenAt >= 0.0f;
      },
      10.0f));
  EXPECT_FALSE(tapShown);
  EXPECT_NEAR(hiddenAt - slideStart, menu->scoreTableTimeOut, 0.05f);
}

}  // namespace
