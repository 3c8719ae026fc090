#pragma once
// The match controller of a location scene, on the object tagged "BowlingScript". It runs the
// throw cycle: asks for a ball, lets the player (or the computer) throw it, waits while the rack
// settles and is counted, hands the count to the score calculator, has the HUD show the result,
// passes the turn and ends the game with fireworks and the end screen. The same class carries the
// throw gesture, the ball launch, steering and the split ball, and the two cameras.
//
// It raises signals for scripts and tools: "ball-ready" when a ball waits on the launch spot,
// "throw-counted" when a throw has been scored, "tap-to-play" (raised by the HUD), "game-over" when
// every player has ended, "fireworks-started" when the end-of-game show is switched on and
// "result-shown" when the end screen opens.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "scoring/ScoreCalc.h"

class BallManager;
class BowlingSetScript;
class CommonPrefab;
class InGameMenu;
class Manager;
namespace engine {
class AudioSource;
class Camera;
class Sky;
}  // namespace engine

class BowlingScript : public engine::Component {
 public:
  // ---- the cycle ----
  engine::Ref<engine::Sky> sky;
  engine::Ref<engine::GameObject> HUD;
  engine::Ref<InGameMenu> inGameMenuScript;
  engine::Ref<engine::GameObject> bowlingSetGroup;
  engine::Ref<BowlingSetScript> bowlingSet;
  engine::Ref<engine::GameObject> fireworkAll;
  engine::Ref<engine::GameObject> noonSetup, sunsetSetup;
  bool enableSunSunset = false;
  float skyFadeTime = 1.0f;  ///< seconds of real time a change of noon, sunset or night takes to blend in
  float delayCreateFirstFrame = 1.0f;  ///< seconds from start to the first rack
  engine::Ref<engine::GameObject> FPS;
  engine::Ref<engine::GameObject> slowDeviceObj_1, slowDeviceObj_2, slowDeviceObj_3;
  bool hasLowerFloor = false;
  engine::Ref<engine::GameObject> m_sceneAlley;
  bool isPause = false;
  Manager* manager = nullptr;
  ScoreCalc* scoreCalc = nullptr;
  BallManager* ballManager = nullptr;
  ScoreCalc::PlayerRef currentPlayer;
  std::array<int, 10> pins_left{};
  std::array<int, 10> cpu_pins_left{};
  bool isBallExist = false;
  bool needCreateBall = false;
  bool hasThrow = false;
  bool isBegan = false;
  bool startWaitToCreateBall = false;
  float startWaitToCreateBallTime = 0.0f;
  float waitTimeToCreateBall = 2.0f;  ///< seconds of the single-player wait before the next ball
  /// The same wait after an early count (a tap, or the quick count setting): the result is on the
  /// table by then and the player wants to get on.
  float quickWaitTimeToCreateBall = 0.25f;
  float ballLifeTime = 5.0f;          ///< seconds a thrown ball lives
  bool m_isNewFrame = false;
  bool firsttime = true;
  bool hasMoveLowerFloor = false;
  bool isNoon = true;
  bool showOption = false;
  engine::TimerHandle m_firstFrameTimer, m_ballLifeTimer;
  engine::AudioSource* audioSource = nullptr;
  int lastPinFallen = 0;     ///< pins the last counted throw felled, as the calculator saw it (for tools and tests)
  int lastPinsStanding = 10;  ///< pins the rack counted standing after the last throw
  bool endGameShown = false;  ///< the end-of-game screen has opened
  bool endOfGameStarted = false;  ///< EndOfGameShow has run

  // ---- throw input and launch ----
  engine::TemplateRef ballPrefab, diskPrefab;
  engine::TemplateRef ballDiskPrefab;
  bool m_isDisk = false;
  engine::Ref<CommonPrefab> m_commonPrefab;
  engine::TemplateRef splitBallLeft, splitBallRight;
  engine::Ref<engine::GameObject> startObject;
  engine::Ref<engine::GameObject> startDiskLoc;
  engine::Ref<engine::GameObject> launchBase;
  engine::Ref<engine::GameObject> ControlLimitLine;
  float limitConttrol_z = 0.0f;
  engine::Ref<engine::GameObject> pickupCircle;
  engine::Ref<engine::GameObject> ballEffect;
  engine::Ref<engine::GameObject> m_ball;
  std::string thowObjName;
  int materialIdx = 0;
  bool start_kinematic = false;
  bool isBallContinuousDynamic = false;
  glm::vec2 firstPoint{0.0f}, lastPoint{0.0f}, prevPoint{0.0f};
  float startTime = 0.0f;
  float noActionDistance = 50.0f;          ///< pixels of vertical travel a throw needs
  float noActionHorizontalAngle = 55.0f;   ///< degrees: flatter gestures are not throws
  float yxAngleRatio = 0.0f;
  float noActionVelocity = 250.0f;         ///< pixels/s a throw needs
  float minVelocity = 300.0f, maxVelocity = 2500.0f;  ///< clamp of the swipe speed, pixels/s
  float velocityConst = 1.8f;              ///< force per pixel/s of swipe speed
  float force = 6400.0f;                   ///< base force of a throw
  float x_angle_factor = 4.0f;
  float limitMinAngle = 84.0f;             ///< degrees
  float limitMaxAngle = 96.0f;             ///< degrees, 180 - limitMinAngle
  float vertAngle = 0.0f;                  ///< degrees of elevation
  int ySign = 1;
  float angle = 0.0f, distance = 0.0f, velocity = 0.0f, totalForce = 0.0f;
  glm::vec3 vectorForce{0.0f};
  float torqueConst = 7.0f;
  bool allowMoveHorizontal = true;
  float horizontalMoveScale = 80.0f;       ///< pixels per unit of sideways slide
  float ballLimitXMoveLeft = 2.7f, ballLimitXMoveRight = -2.7f;
  float tiltForce = 2200.0f;
  float horizontalForce = 5.0f;
  float limitXHorForce = 20.0f;            ///< pixels: largest swipe step used for steering
  glm::vec3 dir{0.0f};
  glm::vec3 prevWipePoint{0.0f};
  float stopRollingSoundAtZ = -41.0f;
  float endOfBaseZ = -25.0f;
  bool m_allowSplitBall = false, doneSplitBall = false;
  float m_plitBallLifeTime = 2.0f;

  // ---- cameras ----
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> destCamera;
  glm::vec3 mainCamera_origLoc{0.0f};
  glm::vec3 destCameraStartPos{0.0f};
  glm::vec3 destCameraStatic{0.0f, 6.0f, -18.0f};
  glm::vec3 destCameraToPos{0.0f, 6.0f, -18.0f};
  bool destCameraFollowY = false;
  float followDistance = 22.0f;
  float smoothTimeDestCamera = 0.0f;
  glm::vec3 destCameraVelocity{0.0f};
  glm::vec3 tmpDestCameraLoc{0.0f};
  bool startTimeCountDestCam = false;
  float startDestCameraAtZ = -15.0f;
  float forceDestCamFollowMode = 6400.0f, forceDestCamStaticMode = 6400.0f;

  // ---- computer opponent ----
  /// One row of the computer's aiming table: the pins a pattern names (pin numbers joined by
  /// commas, "1,3,6") and the pin whose spot the computer aims at when it matches best.
  struct CPUmatchedPattern {
    std::string pattern;
    int hitPin = 1;
    CPUmatchedPattern(std::string pat, int hit) : pattern(std::move(pat)), hitPin(hit) {}
    /// How many standing pins (pins[n - 1] == 1) the pattern's text mentions; a text search, so a
    /// standing pin 1 also counts for a pattern holding "10". `pins` has ten entries.
    int countMatched(const std::array<int, 10>& pins) const;
    /// The pin to aim at, 1 to 10.
    int getHitPin() const { return hitPin; }
  };
  float cpuMinAngle = 87.0f, cpuMaxAngle = 93.0f;  ///< degrees: Easy's aim range (90 straight)
  int cpuMinForce = 7800, cpuMaxForce = 9200;      ///< the computer's throw force; the upper bound is excluded
  std::vector<CPUmatchedPattern> cpuPattern;        ///< the aiming table, built at creation in computer mode
  bool isMovingBase = false;                        ///< the rack stands on a moving base: the aim leads it

  /// The aiming table of a strength (Manager::Challenging, or the harder one for any other), in the
  /// order the rows are tried.
  static std::vector<CPUmatchedPattern> PatternTable(int strength);
  /// The pin a table aims at for the standing pins (pins[n - 1] == 1): pin 1 for a full rack, else
  /// the first row with the highest count. Does not log.
  static int PickTarget(const std::vector<CPUmatchedPattern>& table, const std::array<int, 10>& pins);
  /// The widest sideways error (lane units at the pins) of a strength's aim at its target's spot:
  /// 1, and half that for HardToWin, whose hand is the steadiest.
  static float AimError(int strength);

  void OnEnable() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The cycle.
  void Pause(bool flag);
  bool IsPause() const { return isPause; }
  void TODNoon();
  void TODSunset();
  void TODNight();
  bool IsNoon() const { return isNoon; }
  void RefreshResult();
  void EndThrow();
  void PrepareNextPlayer();
  void CanCreateNewBall();
  bool IsAllEnd() const;
  bool isStrike() const;
  bool isSpare() const;
  bool isGutter() const;
  void FillPinsTriangle();
  void FillScoreUI();
  void ScoreDisplayReady();
  void ShowEndGameScreen();
  /// The game is over and its last table and banner have finished: hides the HUD and starts the
  /// fireworks show, or opens the result screen at once where the location has no show.
  void EndOfGameShow();
  void StartFirewworks();
  void FireworksEnd();
  void OnEndBallLifeTime();
  void OnCreateFirstFrame();
  void BallDestroyed();
  int GetCurrentPlayerSplitBalls() const;
  void ReduceCurrentPlayerSplitBalls();
  void setAllowSplitBall(bool flag) { m_allowSplitBall = flag; }
  void OnBallSelectionBackButton();
  void OnPinSelectionBackButton();
  void ButtonPressed(const std::string& name);
  void SetupOption() { showOption = true; }
  bool CanShowContinueButton() const;
  Manager* GetManager() const { return manager; }
  void SetMoveLowerFloor(bool flg);
  void tourStart();
  void tourEnd();
  void setupSlowDevice();
  void setupTestingOnly();
  void UpdateDestCamForceMode();

  /// The ball in play (waiting or rolling), or nullptr.
  engine::GameObject* ball() const { return m_ball.get(); }
  /// The screen point (pixels, y up) of the waiting ball through the main camera, for players
  /// that swipe from it (autoplay, tests); false when there is no ball or camera.
  bool BallScreenPoint(glm::vec2& out) const;

  /// Why a released swipe threw nothing: too little travel up or down the screen, aimed outside the
  /// throwing range (flat, sideways or downward), or too slow. `Slid` is a short sideways drag, which
  /// slides the waiting ball along the foul line: no throw, but no mistake either.
  enum class ThrowRefusal { None, TooShort, TooFlat, TooSlow, Slid };
  ThrowRefusal lastRefusal = ThrowRefusal::None;  ///< of the last released swipe; None once one throws
  int refusalCount = 0;  ///< released swipes that threw nothing, so a watcher can tell each new one
  /// The player whose ball this is plays by the computer's hand.
  bool CurrentPlayerIsCPU() const { return isCurrentPlayerCPU(); }

 private:
  void GetPinsLeft();
  void FillScoreUI(ScoreCalc::playerClass* player);
  void PromptPlayer();
  void createBall();
  void assignNewBallSkin(int matIdx);
  void SetNewBallSkin();
  void throwBall();
  bool Hit(const glm::vec2& pos);
  void splitBall();
  void shiftMainCamera(float delta);
  void cameraControl();
  void steerBall();
  void gesture();
  void refuseThrow(ThrowRefusal why);
  void CreateCPUForce();
  bool isCurrentPlayerCPU() const;
  void initCPUMode();
  int getHitPinChallengingMode();
  int getHitPinHardToWinMode();
  int getHitPin();
  float getAngle(int pin);
  // Row `which` of the lighting table (0 noon, 1 sunset, 2 night), blended in over skyFadeTime when
  // `fade`, at once when not; the noon and sunset objects change over halfway through.
  void ApplySky(int which, bool fade = true);
  void ShowSkySetups(bool noon);
  engine::TimerHandle m_skySetupTimer;
};

/// Registers BowlingScript.
void RegisterBowlingScript(engine::ComponentRegistry& registry);
