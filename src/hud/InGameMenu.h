#pragma once
// The HUD of a match: slides the score table in after every throw and out again, holds the flow
// between turns (tap-to-play in multi-player games, the automatic next ball in single play), shows
// the pin triangle and the pause button, and opens the result screen at the end.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"
#include "engine/data/ComponentRegistry.h"

class BowlingScript;
class Manager;
class ScoreCalc;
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

  // Scene references (only those the match flow uses so far).
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<BowlingScript> bowlingScript;
  engine::Ref<engine::GameObject> optionMenu;
  engine::Ref<engine::GameObject> scoreDisplay;
  engine::Ref<engine::GameObject> trianglePins;
  engine::Ref<engine::GameObject> pauseButton, shareButton, splitBallButton, sunSunsetButton;
  engine::Ref<engine::GameObject> splitBallDlg;
  engine::Ref<engine::GameObject> resultMulti, resultSingle;
  engine::Ref<engine::Label> playerNameTurn;
  engine::Ref<engine::GameObject> tapToPlayButton;
  bool isPauseButtonPressed = false;
  glm::vec3 scoreDisplayShowPos{0.0f}, scoreDisplayHidePos{0.0f};
  glm::vec3 optionMenuShowPos{0.0f}, optionMenuHidePos{0.0f};
  glm::vec3 tapToPlayButtonShowPos{0.0f};
  glm::vec3 commonHidePos{0.0f};
  float optiomMenuMoveTime = 1.4f;   ///< seconds
  float scoreDisplayMoveTime = 1.4f;  ///< seconds
  Manager* manager = nullptr;
  ScoreCalc* scoreCalc = nullptr;
  bool hideTable = false;
  bool hideContinue = true;
  bool tapToPlayButton_shown = true;
  bool hideTriangle = false;
  bool enableSunSunSet = false;
  engine::TimerHandle m_scoreTableTimer;
  float scoreTableTimeOut = 4.0f;  ///< seconds
  CurrentScreen curScreen = PlayerScreen;

  void Awake() override;
  void Start() override;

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
  bool IsTableScoreHidden() const { return hideTable; }
  bool IsTriangleHidden() const { return hideTriangle; }

  // Control targets and completions.
  void OnShowScore();
  void OnHideScore();
  void OnTapToPlay();
  void OnPauseButton();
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

  /// The tap-to-play control is showing (in its shown position and active).
  bool tapToPlayShowing() const;
};

/// Registers InGameMenu and the HUD components of the match.
void RegisterHudComponents(engine::ComponentRegistry& registry);
