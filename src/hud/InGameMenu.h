#pragma once
// The HUD of a match: slides the score table in after every throw and out again, holds the flow
// between turns (tap-to-play in multi-player games, the automatic next ball in single play), shows
// the pin triangle, the pause button with its menu, the split-ball and noon/sunset controls, relays
// the throw results to the banners, and opens the result screen at the end. The pause menu's screens
// (catalogues, alley materials, help, settings, quit, share) open and close here too: while one is
// open the match underneath stands still, its clock and physics included.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"
#include "engine/data/ComponentRegistry.h"

class AddBallToGrid;
class AddPinToGrid;
class AlleyMatList;
class BowlingScript;
class FramePromptScript;
class Manager;
class PintCountScript;
class PopUp;
class ScoreCalc;
class ScoreTableScript;
class StrikeNamesScript;
class StrikeSpareScript;
class ToogleImageButtonScript;
namespace engine {
class Camera;
class Label;
}

class InGameMenu : public engine::Component {
 public:
  enum CurrentScreen : int {
    PlayerScreen = 1, BallScreen = 2, PinScreen = 3, HelpScreen = 4,
    QuitScreen = 5, SettingScreen = 6, AlleyMatGroupScreen = 7, ShareWindow = 8
  };

  // Scene references; every one may be missing and is then skipped.
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<ScoreTableScript> scoreTableScript;  ///< the table's cells; none falls back to the panel's labels
  engine::Ref<BowlingScript> bowlingScript;
  engine::Ref<PintCountScript> pinCountScript;
  engine::Ref<StrikeNamesScript> strikeNamesScript;
  engine::Ref<StrikeSpareScript> strikeScript, spareScript;
  engine::Ref<FramePromptScript> framePromptScript;
  engine::Ref<AddBallToGrid> addBallScript;  ///< the ball catalogue's grid
  engine::Ref<AddPinToGrid> addPinScript;    ///< the pin catalogue's grid
  engine::Ref<AlleyMatList> m_alleyMatList;  ///< the alley window's material list
  /// Two-image buttons: pause (image one) / play (image two); the noon/sunset control's two icons.
  engine::Ref<ToogleImageButtonScript> pauseButtonScript, sunSunsetButtonScript;
  engine::Ref<engine::GameObject> optionMenu;
  engine::Ref<engine::GameObject> scoreDisplay;
  engine::Ref<engine::GameObject> trianglePins;
  engine::Ref<engine::GameObject> pauseButton, shareButton, splitBallButton, sunSunsetButton;
  engine::Ref<engine::GameObject> pinBallSelectionWindow, pinView, ballView;
  engine::Ref<engine::GameObject> alleyMatGroup;
  engine::Ref<engine::GameObject> shareWindow, languagePopup, noMoreGameDlg;
  engine::Ref<engine::GameObject> splitBallDlg;
  engine::Ref<engine::GameObject> resultMulti, resultSingle;
  engine::Ref<engine::GameObject> settings, backToMenu, help;
  engine::Ref<engine::GameObject> loadingLabel;
  engine::Ref<engine::Label> playerNameTurn;
  engine::Ref<engine::GameObject> tapToPlayButton;
  bool isPauseButtonPressed = false;
  // Where the pin triangle and the pause button go, one anchor per screen shape (height / width);
  // only for a control without a ScreenAnchor of its own, which keeps it to its screen edge instead.
  engine::Ref<engine::GameObject> pinTriagle_3_4, pinTriagle_9_16, pinTriagle_10_16, pinTriagle_480_800,
      pinTriagle_600_1200, pinTriagle_default_2_3;
  engine::Ref<engine::GameObject> pause_3_4, pause_9_16, pause_10_16, pause_480_800, pause_600_1200,
      pause_default_2_3;
  // World positions (UI units: the screen is 2 high).
  glm::vec3 scoreDisplayShowPos{0.0f}, scoreDisplayHidePos{0.0f};
  glm::vec3 optionMenuShowPos{0.0f}, optionMenuHidePos{0.0f};
  glm::vec3 tapToPlayButtonShowPos{0.0f};
  glm::vec3 settingsShowPos{0.0f}, shareWindowShowPos{0.0f};
  glm::vec3 helpShowPos{0.0f};  ///< from the screen's centre (the safe area's when the help window is anchored)
  glm::vec3 commonHidePos{0.0f};  ///< off-screen parking; x is set to -200 at start
  float optiomMenuMoveTime = 1.4f;   ///< seconds
  float scoreDisplayMoveTime = 1.4f;  ///< seconds
  /// After an early count (a tap, or the quick count setting) the next ball comes soon: the table
  /// slides in this fast instead (seconds), and the result banners run `quickBannerPace` times faster.
  float quickScoreDisplayMoveTime = 0.7f;
  float quickBannerPace = 2.5f;
  Manager* manager = nullptr;      ///< not owned: the Manager outlives every scene
  ScoreCalc* scoreCalc = nullptr;  ///< not owned: the Manager's
  bool hideTable = false;
  bool hideContinue = true;
  bool tapToPlayButton_shown = true;
  bool hideTriangle = false;
  bool enableSunSunSet = false;
  engine::TimerHandle m_scoreTableTimer;
  float endGameHoldTime = 1.0f;      ///< seconds the last table stays in view before the end of the game
  float endGameMaxWaitTime = 8.0f;   ///< the end goes on after this long even if a banner is still up
  float scoreTableTimeOut = 4.0f;  ///< seconds
  CurrentScreen curScreen = PlayerScreen;

  void Awake() override;
  void Start() override;
  /// The back key (Escape) closes the open screen.
  void Update() override;
  void OnDestroy() override;

  // Called by the match controller.
  void hideScoreTable(bool hide, bool isAnimated);
  void showTrianglePin(bool flag);
  void hidePin(int num, bool flg);
  void showPauseButton(bool flag);
  void showSplitBallButton();
  void setPlayerNameTurn(const std::string& name);
  void setPlayerName(const std::string& name);
  void ClearAllCells();
  void SetCellValue(const std::string& name, const std::string& str);
  void showPinCount(int pin_fallen);
  void showStrikeName(const std::string& name);
  void showFramePrompt(int frame, int score);
  void showNewStrikeSpare();
  void SetEnableSunSunset(bool flag);
  void gameReady(bool flg);
  void HideAll();
  void Resume();
  void ShowEndGame();
  /// The last frame of the game is in: lets the last table and banner finish and takes the turn
  /// label away before the controller goes on to the end of the game (EndOfGameShow).
  void FinishGame();
  /// Some throw-result banner is still up.
  bool BannerShowing() const;
  /// HideAll has hidden the play view and no Resume has brought it back yet.
  bool playViewHidden() const { return playViewHidden_; }
  /// The game is over and its last table and banner have finished: the end of the game is under way.
  bool gameOver() const { return gameOver_; }
  bool IsTableScoreHidden() const { return hideTable; }
  bool IsTriangleHidden() const { return hideTriangle; }

  // Control targets and completions.
  void OnShowScore();
  void OnHideScore();
  void OnTapToPlay();
  void OnPauseButton();
  /// The pause button's click with the pressed object, which is ignored: the same toggle as OnPauseButton.
  void pauseButtonPressed(engine::GameObject* go);
  void showOptionMenu(bool flg);
  void showTapToPlayButton(bool flag);
  void tapToPlayButtonPressed();
  void tableCompletedMoveToDest();
  void tableCompletedMoveToHide();
  void afterContinueButtonPressed();
  void OnSplitBall();
  void OnSplitBallYes();
  void OnSplitBallNo();
  void OnNoonSunsetButton();

  // The pause menu's screens. Each opening hides the play view (HideAll) and each closing brings it
  // back (Resume), which unpauses the match.
  void OnBallSelection();
  void OnPinSelection();
  /// Closes the catalogue and applies the choice (the ball or pin styles marked in it).
  void OnBallSelectionBackButton();
  void OnPinSelectionBackButton();
  /// Closes the catalogue without applying anything (the back key on a catalogue).
  void OnBackFromPinBallSelection();
  void OnAlleyMatGroup();
  void OnBackFromAlleyMatGroup();
  void OnHelp();
  /// Help placed at helpShowPos, leaving curScreen as it is (so the back key does what it did before).
  void helpButtonPressed(engine::GameObject* go);
  void OnBackFromHelp();
  void backFromHelp();
  /// The quit confirmation; yes leaves the match for the main menu, storing nothing of it.
  void OnBacktoMainMenu();
  void OnQuitYes();
  void OnQuitNo();
  void backFromQuitToMenu();
  void OnSettingButton();
  void OnBackFromSettings();
  /// Shares a link to the game; the HUD stays as it is.
  void OnShareButton();
  void OnBackFromShareWindow();
  void OnCloseNoMoreGame();
  /// What the back key does on the current screen.
  void OnBackKey();

  /// The tap-to-play control is showing (in its shown position and active).
  bool tapToPlayShowing() const;

 private:
  /// The pause menu's, the table's and the tap-to-play control's shown and parked places, from
  /// their anchors as the screen is now (the places the scene gave them when they have none).
  void RefreshSlidePositions();
  /// The anchor pair for a screen of height / width `ratio`.
  void PickAnchors(float ratio, engine::GameObject*& triangle, engine::GameObject*& pause) const;
  bool IsSingleMode() const;
  /// The rack's last count came early: the quick waits are in force.
  bool QuickWaits() const;
  /// Readies a banner for its pop-up at the pace the waits in force allow.
  void PaceBanner(PopUp* banner) const;
  /// A screen opens over the play view: remembers what the view showed and stops the match (its
  /// controller, clock and physics) until the screen closes.
  void EnterScreen();
  /// Lets the match's clock run again (at the speed it had).
  void ThawMatch();
  /// Turns the main camera back on, unless it was off when the screen opened.
  void RestoreMainCamera();
  /// The screen's closing is over: the next Resume is an ordinary one again.
  void LeaveScreen() { playView_.reset(); }
  /// Buttons of the catalogue and alley windows (templates of their own, which cannot name the HUD)
  /// that ask for a HUD operation get the HUD as their target.
  void AdoptWindowButtons(engine::GameObject* window);

  /// What the play view showed when a screen opened over it, so that closing the screen mid-roll
  /// neither offers the pause button nor turns the main camera back on behind the lane camera.
  struct PlayView {
    bool pauseButton = true;
    bool triangle = true;
    bool mainCamera = true;
  };
  std::optional<PlayView> playView_;
  bool playViewHidden_ = false;
  bool gameEnding_ = false;  ///< FinishGame has run
  bool gameOver_ = false;
  bool endWaiting_ = false;  ///< FinishGame is waiting for the last banner
  float endWaitStart_ = 0.0f;
  /// FinishGame's wait is over: hides the turn label and hands the end to the controller.
  void EndWaitOver();
  float frozenTimeScale_ = -1.0f;  ///< the clock's speed before a screen stopped it; < 0: running
  /// The score panel's label named `name` (a cell, "player"), or nullptr.
  engine::Label* PanelLabel(const std::string& name) const;
};

/// Registers InGameMenu and the HUD components of the match.
void RegisterHudComponents(engine::ComponentRegistry& registry);
