/*
 * Runs the main menu by switching windows on and off and keeping curScreen in step with them.
 * Awake places the side buttons, Start resets to the main window and applies the sound switches,
 * and Update polls the back key. The window buttons open one window and hide the main one, and
 * backToMainMenu undoes that. The location buttons all end in LoadLocation, which puts up the
 * banner and asks for the scene. Other buttons pass straight to the Manager.
 */
#include "menus/MainMenuScript.h"

#include <cstdio>
#include <string>

#include "app/Constants.h"
#include "app/MyGameServicesScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "menus/AboutWindowScript.h"
#include "menus/HighScoreWindowScript.h"
#include "menus/LocationItemSelection.h"
#include "menus/QuitDialogScript.h"
#include "menus/SocialScript.h"

namespace {

// An empty reference is skipped, so a scene that leaves a window out still gets the rest of the
// menu.
void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

// Reads the whole position back and changes x alone, so the height and depth set in the scene
// survive.
void SetWorldX(engine::GameObject& object, float x) {
  glm::vec3 p = object.transform().position();
  p.x = x;
  object.transform().SetPosition(p);
}

}  // namespace

void MainMenuScript::Awake() { setupScreenLocations(); }

void MainMenuScript::Start() {
  Manager& m = Manager::Instance();
  manager = &m;
  backToMainMenu();
  // backToMainMenu does not touch the loading banner, so one saved visible in the scene has to be
  // hidden here.
  SetActive(loadingBanner, false);
  SetActive(quitAppDlg, false);
  // The mixer starts at its own defaults: bring it to the player's switches.
  m.SetMusic(m.musicOn);
  m.SetSoundFx(m.soundOn);
  setupTestingOnly();
}

void MainMenuScript::Update() {
  if (engine().input().backPressed()) OnBackKey();
}

void MainMenuScript::OnBackKey() {
  // A leaderboard or the achievements lie over the menu: the back key closes them first.
  MyGameServicesScript& services = MyGameServicesScript::Instance();
  if (services.IsScreenShown()) {
    services.CloseScreen();
    // Returning here leaves curScreen as it was: one press closes just the overlay, and the next
    // one acts on the window beneath.
    return;
  }
  // While the quit dialog is up curScreen is QuitDlg, so a second press of the back key cancels
  // the dialog and does not quit.
  if (curScreen != MainMenu) {
    backToMainMenu();
    return;
  }
  hideInOtherMenu();
  SetActive(quitAppDlg, true);
  curScreen = QuitDlg;
}

// ---- windows ----

void MainMenuScript::backToMainMenu() {
  SetActive(mainMenuWindow, true);
  SetActive(bannerAndPins, true);
  // Hides the listed windows without asking which one was open, so it works from any of them.
  // noMoreGameDlg and loadingBanner are not in the list; OnNoMoreGameDlg and Start hide those
  // themselves. A new window belongs in this list, or going back would leave it on screen. The
  // list holds addresses, so no Ref is copied.
  for (const auto* window : {&selectLocationWindow, &gameModeWindow, &quitAppDlg, &shareWindow, &highScoreWindow,
                             &helpWindow, &aboutWindow, &otherGamesWindow})
    SetActive(*window, false);
  curScreen = MainMenu;
}

// Hides just these two windows and leaves curScreen alone, so the caller has to set it, as
// OnBackKey does right after showing the quit dialog. The title object stays on behind the dialog.
void MainMenuScript::hideInOtherMenu() {
  SetActive(selectLocationWindow, false);
  SetActive(mainMenuWindow, false);
}

void MainMenuScript::OnGameMode() {
  engine::Log::Info("OnGameMode");
  // The back key relies on this value. If a window opened while curScreen stayed at MainMenu, the
  // back key would bring up the quit dialog over it instead of going back.
  curScreen = ModeScreen;
  SetActive(gameModeWindow, true);
  SetActive(mainMenuWindow, false);
}

void MainMenuScript::OnNextFromGameMode() {
  // The main window is hidden as well as the mode window, so the location window stands alone
  // whichever of the two was showing.
  SetActive(mainMenuWindow, false);
  SetActive(selectLocationWindow, true);
  SetActive(gameModeWindow, false);
  curScreen = SelectLocation;
  // backToMainMenu is what turns the title on again, so leaving the location window has to go
  // through it.
  SetActive(bannerAndPins, false);
}

// Opens the same window as OnNextFromGameMode but leaves gameModeWindow alone, so it fits a call
// from the main window, not from the mode window.
void MainMenuScript::OnSelectLocation() {
  engine::Log::Info("OnSelectLocation");
  curScreen = SelectLocation;
  SetActive(selectLocationWindow, true);
  SetActive(mainMenuWindow, false);
  SetActive(bannerAndPins, false);
}

void MainMenuScript::OnSelectLocationBack() {
  engine::Log::Info("OnSelectLocationBack");
  backToMainMenu();
}

void MainMenuScript::OnHighScore() {
  engine::Log::Info("OnHighScore");
  curScreen = HighScoreScreen;
  SetActive(highScoreWindow, true);
  SetActive(mainMenuWindow, false);
}

void MainMenuScript::OnHelp() {
  engine::Log::Info("OnHelpScore");
  curScreen = HelpScreen;
  SetActive(helpWindow, true);
  SetActive(mainMenuWindow, false);
}

void MainMenuScript::OnAboutWindow() {
  engine::Log::Info("OnAboutWindow");
  curScreen = AboutScreen;
  SetActive(aboutWindow, true);
  SetActive(mainMenuWindow, false);
}

void MainMenuScript::OnOtherGames() {
  engine::Log::Info("OnOtherGames");
  curScreen = OtherGamesScreen;
  SetActive(otherGamesWindow, true);
  SetActive(mainMenuWindow, false);
}

// OnBackKey hid the main window to show the dialog, so answering no has to bring that window back
// and reset curScreen; backToMainMenu does both.
void MainMenuScript::OnNoQuitDlg() {
  SetActive(quitAppDlg, false);
  backToMainMenu();
}

void MainMenuScript::OnYesQuitDlg() { engine().Quit(0); }

void MainMenuScript::OnNoMoreGameDlg() {
  SetActive(noMoreGameDlg, false);
  backToMainMenu();
}

// ---- store pages, services and sharing ----

void MainMenuScript::OnRateItButton() { Manager::Instance().OpenStorePage(App::GamePage); }

void MainMenuScript::OnDownloadBowlingMervic() { Manager::Instance().OpenStorePage(App::BowlingMervicPage); }

void MainMenuScript::OnLeaderboardButton() { Manager::Instance().ShowLeaderboard(); }

void MainMenuScript::OnAchievementButton() { Manager::Instance().ShowAchievement(); }

void MainMenuScript::OnShareWindow() { Manager::Instance().MediaPost(); }

// ---- locations ----

void MainMenuScript::LoadLocation(std::string_view scene) {
  // The banner goes up before the load is asked for, so it is already on in any frame drawn before
  // the new scene takes over.
  SetActive(loadingBanner, true);
  engine().scenes().LoadScene(std::string(scene));
}

// Handler and scene names do not always match: OnIsland loads Beach_scene and OnBridge loads
// Sky_island_scene.
void MainMenuScript::OnUndersea() { LoadLocation(Constants::Undersea_scene); }
void MainMenuScript::OnIsland() { LoadLocation(Constants::Beach_scene); }
void MainMenuScript::OnGarden() { LoadLocation(Constants::Garden_scene); }
void MainMenuScript::OnDome() { LoadLocation(Constants::Dome_scene); }
void MainMenuScript::OnCamping() { LoadLocation(Constants::Camping_scene); }
void MainMenuScript::OnDesert() { LoadLocation(Constants::Desert_scene); }
void MainMenuScript::OnSpace() { LoadLocation(Constants::Space_scene); }
void MainMenuScript::OnSpaceChallenge() { LoadLocation(Constants::Space_challenge_scene); }
void MainMenuScript::OnBridge() { LoadLocation(Constants::Sky_island_scene); }
void MainMenuScript::OnScific() { LoadLocation(Constants::Scific_scene); }

// ---- layout ----

void MainMenuScript::setupTestingOnly() {
  // Sets the state both ways, so a display saved visible in the scene is switched off when the
  // Manager does not report testing.
  if (engine::GameObject* fps = FPS.get()) fps->SetActive(Manager::Instance().IsTestingOnly());
}

// The bands do not overlap, so their order does not affect the result. 1920 / 1080 = 1.778 picks
// right_9_16, 800 / 480 = 1.667 picks right_480_800 and 1024 / 768 = 1.333 picks right_3_4. Ratios
// in the gaps or outside, such as 2340 / 1080 = 2.167, get the default. The result is null when
// the chosen anchor is not set.
engine::GameObject* MainMenuScript::AnchorFor(float r) const {
  // The first two bands take their lower bound as a float, every other bound as a double: a ratio
  // of exactly 1.66f (1.6599999...) is therefore below the 480 x 800 band and gets the default.
  const double d = r;
  if (r >= 1.49f && d <= 1.51) return right_default_2_3.get();
  if (r >= 1.59f && d <= 1.61) return right_10_16.get();
  if (d >= 1.66 && d <= 1.67) return right_480_800.get();
  if (d >= 1.70 && d <= 1.71) return right_600_1200.get();
  if (d >= 1.77 && d <= 1.78) return right_9_16.get();
  if (d >= 1.33 && d <= 1.34) return right_3_4.get();
  return right_default_2_3.get();
}

void MainMenuScript::setupScreenLocations() {
  const engine::Screen& screen = engine().screen();
  // Height over width, so an upright screen gives more than 1. A width of 0 gives the ratio 0
  // instead of a division by zero; it matches no band and ends at the default anchor.
  const float r = screen.width > 0 ? static_cast<float>(screen.height) / static_cast<float>(screen.width) : 0.0f;
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.7g", static_cast<double>(r));
  engine::Log::Info(std::string("screen ratio: ") + ratio);

  engine::GameObject* anchor = AnchorFor(r);
  // Without an anchor both buttons stay where the scene put them, and the share button is not
  // hidden either.
  if (!anchor) return;
  const float x = anchor->transform().position().x;
  if (engine::GameObject* info = infoButton.get()) SetWorldX(*info, x);
  if (engine::GameObject* share = shareButton.get()) {
    share->SetActive(false);
    // Negating x mirrors the column about world x = 0: an anchor at 2.5 puts the info button at
    // 2.5 and the share button at -2.5. This relies on the menu being centred on 0.
    SetWorldX(*share, -x);
  }
}

// ---- registration ----

void RegisterMainMenuComponents(engine::ComponentRegistry& r) {
  // AnchorFor and the private helpers are not registered. A new window field or button target
  // needs its own line here.
  r.Add<MainMenuScript>("MainMenuScript")
      .TENPIN_FIELD(MainMenuScript, mainMenuWindow)
      .TENPIN_FIELD(MainMenuScript, gameModeWindow)
      .TENPIN_FIELD(MainMenuScript, selectLocationWindow)
      .TENPIN_FIELD(MainMenuScript, highScoreWindow)
      .TENPIN_FIELD(MainMenuScript, helpWindow)
      .TENPIN_FIELD(MainMenuScript, aboutWindow)
      .TENPIN_FIELD(MainMenuScript, otherGamesWindow)
      .TENPIN_FIELD(MainMenuScript, shareWindow)
      .TENPIN_FIELD(MainMenuScript, quitAppDlg)
      .TENPIN_FIELD(MainMenuScript, noMoreGameDlg)
      .TENPIN_FIELD(MainMenuScript, loadingBanner)
      .TENPIN_FIELD(MainMenuScript, bannerAndPins)
      .TENPIN_FIELD(MainMenuScript, infoButton)
      .TENPIN_FIELD(MainMenuScript, shareButton)
      .TENPIN_FIELD(MainMenuScript, FPS)
      .TENPIN_FIELD(MainMenuScript, right_3_4)
      .TENPIN_FIELD(MainMenuScript, right_9_16)
      .TENPIN_FIELD(MainMenuScript, right_10_16)
      .TENPIN_FIELD(MainMenuScript, right_480_800)
      .TENPIN_FIELD(MainMenuScript, right_600_1200)
      .TENPIN_FIELD(MainMenuScript, right_default_2_3)
      .TENPIN_FIELD(MainMenuScript, manager)
      .TENPIN_FIELD(MainMenuScript, curScreen)
      .TENPIN_OP(MainMenuScript, backToMainMenu)
      .TENPIN_OP(MainMenuScript, hideInOtherMenu)
      .TENPIN_OP(MainMenuScript, OnGameMode)
      .TENPIN_OP(MainMenuScript, OnNextFromGameMode)
      .TENPIN_OP(MainMenuScript, OnSelectLocation)
      .TENPIN_OP(MainMenuScript, OnSelectLocationBack)
      .TENPIN_OP(MainMenuScript, OnHighScore)
      .TENPIN_OP(MainMenuScript, OnHelp)
      .TENPIN_OP(MainMenuScript, OnAboutWindow)
      .TENPIN_OP(MainMenuScript, OnOtherGames)
      .TENPIN_OP(MainMenuScript, OnNoQuitDlg)
      .TENPIN_OP(MainMenuScript, OnYesQuitDlg)
      .TENPIN_OP(MainMenuScript, OnNoMoreGameDlg)
      .TENPIN_OP(MainMenuScript, OnRateItButton)
      .TENPIN_OP(MainMenuScript, OnDownloadBowlingMervic)
      .TENPIN_OP(MainMenuScript, OnLeaderboardButton)
      .TENPIN_OP(MainMenuScript, OnAchievementButton)
      .TENPIN_OP(MainMenuScript, OnShareWindow)
      .TENPIN_OP(MainMenuScript, OnUndersea)
      .TENPIN_OP(MainMenuScript, OnIsland)
      .TENPIN_OP(MainMenuScript, OnGarden)
      .TENPIN_OP(MainMenuScript, OnDome)
      .TENPIN_OP(MainMenuScript, OnCamping)
      .TENPIN_OP(MainMenuScript, OnDesert)
      .TENPIN_OP(MainMenuScript, OnSpace)
      .TENPIN_OP(MainMenuScript, OnSpaceChallenge)
      .TENPIN_OP(MainMenuScript, OnBridge)
      .TENPIN_OP(MainMenuScript, OnScific)
      .TENPIN_OP(MainMenuScript, setupTestingOnly)
      .TENPIN_OP(MainMenuScript, setupScreenLocations);

  RegisterLocationSelection(r);
  RegisterQuitDialogScript(r);
  RegisterSocialScript(r);
  RegisterHighScoreWindowScript(r);
  RegisterAboutWindowScript(r);
}
