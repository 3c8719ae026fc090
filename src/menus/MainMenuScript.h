#pragma once
// The main menu's controller: owns every window of the menu scene and switches between them (one
// shows at a time, and every way back goes through backToMainMenu, so there is no window stack),
// handles the back key, opens the store pages, leaderboards, achievements and the share link, and
// loads the location chosen on the location window.

#include <string_view>

#include "app/Manager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
}

class MainMenuScript : public engine::Component {
 public:
  enum CurrentScreen : int {
    MainMenu = 1,
    ModeScreen = 2,
    HelpScreen = 3,
    AboutScreen = 4,
    OtherGamesScreen = 5,
    SelectLocation = 6,
    QuitDlg = 7,
    HighScoreScreen = 8,
    ShareWindow = 9,
  };

  // Windows and dialogs, set in the scene.
  engine::Ref<engine::GameObject> mainMenuWindow;
  engine::Ref<engine::GameObject> gameModeWindow;
  engine::Ref<engine::GameObject> selectLocationWindow;
  engine::Ref<engine::GameObject> highScoreWindow, helpWindow, aboutWindow, otherGamesWindow, shareWindow;
  engine::Ref<engine::GameObject> quitAppDlg;
  engine::Ref<engine::GameObject> noMoreGameDlg;
  engine::Ref<engine::GameObject> loadingBanner;
  engine::Ref<engine::GameObject> bannerAndPins;  ///< the title, shown with the main window only
  /// Moved to the right-hand column of the screen's shape; the share button opposite (and hidden).
  engine::Ref<engine::GameObject> infoButton, shareButton;
  engine::Ref<engine::GameObject> FPS;  ///< optional frame-rate display, shown only in test builds
  // Invisible anchors whose world x is the right-hand column for one screen shape (height / width).
  engine::Ref<engine::GameObject> right_3_4, right_9_16, right_10_16, right_480_800, right_600_1200,
      right_default_2_3;
  engine::Ref<Manager> manager;
  CurrentScreen curScreen = MainMenu;

  /// Places the right-hand buttons before the first frame, so they never show in the wrong column.
  void Awake() override;
  void Start() override;
  void Update() override;

  // Button targets.
  void backToMainMenu();
  void hideInOtherMenu();
  void OnGameMode();
  void OnNextFromGameMode();
  void OnSelectLocation();
  void OnSelectLocationBack();
  void OnHighScore();
  void OnHelp();
  void OnAboutWindow();
  void OnOtherGames();
  void OnNoQuitDlg();
  /// Ends the program after this frame.
  void OnYesQuitDlg();
  void OnNoMoreGameDlg();
  /// Opens this game's page in the store the build is for.
  void OnRateItButton();
  /// Opens the page of the maker's other bowling game in that store.
  void OnDownloadBowlingMervic();
  void OnLeaderboardButton();
  void OnAchievementButton();
  void OnShareWindow();

  // The location buttons: each shows the loading banner and loads its location's scene.
  void OnUndersea();
  void OnIsland();  ///< the beach
  void OnGarden();
  void OnDome();
  void OnCamping();
  void OnDesert();
  void OnSpace();
  void OnSpaceChallenge();
  void OnBridge();  ///< the sky island with its rope bridge
  void OnScific();

  /// Shows the frame-rate display exactly in test builds (when there is one).
  void setupTestingOnly();
  /// Moves the info button to the anchor of the screen's shape and parks the share button opposite.
  void setupScreenLocations();
  /// The anchor for a screen of height / width `r`: the first band holding r, else right_default_2_3.
  engine::GameObject* AnchorFor(float r) const;

 private:
  /// The back key: from any screen back to the main window; on the main window, the quit dialog.
  void OnBackKey();
  void LoadLocation(std::string_view scene);
};

/// Registers the main menu and the small menu components that live beside it.
void RegisterMainMenuComponents(engine::ComponentRegistry& registry);
