#include "match/BowlingScript.h"

#include <cmath>
#include <limits>

#include "app/Manager.h"
#include "app/SoundManager.h"
#include "app/Utils.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Signals.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"
#include "engine/render/TrailRenderer.h"
#include "hud/InGameMenu.h"
#include "match/BallScript.h"
#include "match/BowlingSetScript.h"
#include "match/CommonPrefab.h"
#include "menus/AlleyMaterialManager.h"
#include "menus/BallManager.h"
#include "menus/DiskObjectsScript.h"
#include "menus/PinManager.h"
#include "scoring/ScoreTableFill.h"

namespace {

using engine::kPi;
float Rad(float degrees) { return degrees * kPi / 180.0f; }

engine::GameObject* ObjectOf(const engine::Ref<engine::Camera>& camera) {
  engine::Camera* c = camera.get();
  return c ? &c->gameObject() : nullptr;
}

// One row of the lighting table: noon, sunset, night. The sunset's sun stands about 6 degrees up:
// strong scattering and a clear sky give an orange band at the horizon under pink, and a bright
// low sun warms the lane instead of leaving it in a dull brown.
struct SkySetup {
  float hour, rayleigh, mie, brightness, contrast, directionality, haziness, fogginess, sunMeshSize, sunLight,
      ambient, shadowStrength, skyMultiplier, cloudMultiplier, cloudDensity, cloudSharpness, cloudBrightness;
};
constexpr SkySetup kSkySetups[3] = {
    {11.0f, 2.19f, 0.0f, 0.78f, 1.64f, 0.5f, 0.3f, 0.0f, 1.0f, 0.22f, 0.88f, 1.0f, 1.0f, 1.0f, 1.0f, 1.76f, 1.3f},
    {17.7f, 9.0f, 2.4f, 1.25f, 4.0f, 0.75f, 0.0f, 0.0f, 2.2f, 0.3f, 1.0f, 1.0f, 1.1f, 1.0f, 0.9f, 2.2f, 1.1f},
    {19.0f, 7.47f, 2.27f, 0.76f, 2.87f, 0.64f, 0.24f, 0.0f, 1.83f, 0.3f, 0.73f, 1.0f, 1.0f, 1.0f, 1.0f, 1.9f, 1.0f},
};

}  // namespace

// ---- life cycle ----

void BowlingScript::OnEnable() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = gameObject().AddComponent<engine::AudioSource>();
}

void BowlingScript::Awake() {
  // Throw values fixed at creation.
  x_angle_factor = 4.0f;
  ballDiskPrefab = ballPrefab;
  ballManager = &BallManager::Instance();
  manager = &Manager::Instance();

  ApplySky(0, false);  // a scene opens on its noon at once: no fade on load
  if (HUD) HUD->SetActive(true);
  setupTestingOnly();
  setupSlowDevice();
  if (HUD) inGameMenuScript = HUD->GetComponent<InGameMenu>();
  if (bowlingSetGroup) bowlingSet = bowlingSetGroup->GetComponent<BowlingSetScript>();

  // Gesture values.
  yxAngleRatio = std::tan(Rad(noActionHorizontalAngle));
  limitMaxAngle = 180.0f - limitMinAngle;

  // Cameras: the destination camera rests where the throwing camera starts.
  if (engine::GameObject* mainObj = ObjectOf(mainCamera)) {
    mainCamera_origLoc = destCameraStartPos = mainObj->transform().position();
    destCameraStatic.y = mainCamera_origLoc.y;
    if (engine::GameObject* destObj = ObjectOf(destCamera))
      destObj->transform().SetPositionAndRotation(mainCamera_origLoc, mainObj->transform().rotation());
  }
  if (manager) smoothTimeDestCamera = 1.25f;

  if (manager) {
    scoreCalc = &manager->GetScoreCalc();
    scoreCalc->Reset();
    scoreCalc->SetupPlayer();
    currentPlayer = scoreCalc->GetNextPlayer();
  }
  UpdateDestCamForceMode();

  if (!ControlLimitLine) engine::Log::Error("********** ERROR - missing LimitLine setup in player ");
  if (!launchBase) engine::Log::Error("********** ERROR - missing StartLine setup in player");
  if (ControlLimitLine) limitConttrol_z = ControlLimitLine->transform().position().z;

  if (scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode) isBallExist = false;
  if (scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::CPUMode) initCPUMode();

  if (m_sceneAlley) engine::Log::Info("alley of this location: " + m_sceneAlley->name());
  if (AlleyMaterialManager* alleys = AlleyMaterialManager::InScene()) alleys->setSceneAlley(m_sceneAlley.get());
}

void BowlingScript::Start() {
  if (manager) manager->ApplyAudioSwitches();
  if (ballManager) ballManager->reloadSelection();
  SetNewBallSkin();
  if (inGameMenuScript) inGameMenuScript->SetEnableSunSunset(enableSunSunset);
  if (fireworkAll) fireworkAll->SetActive(false);
  if (startObject) startObject->SetActive(false);
  if (!isPause) {
    if (bowlingSetGroup) bowlingSetGroup->SetActive(false);
    m_firstFrameTimer.Schedule(delayCreateFirstFrame, [this] { OnCreateFirstFrame(); });
  }
}

void BowlingScript::OnCreateFirstFrame() {
  if (bowlingSetGroup) bowlingSetGroup->SetActive(true);
  if (bowlingSet) bowlingSet->CreateNewFrame();
}

void BowlingScript::Update() {
  if (isPause || (hasLowerFloor && !hasMoveLowerFloor)) return;
  if (ControlLimitLine) limitConttrol_z = ControlLimitLine->transform().position().z;
  firsttime = false;

  float now = engine().time().time();
  const BowlingSetScript* rack = bowlingSet.get();
  const float ballWait = rack && rack->QuickWaits() ? quickWaitTimeToCreateBall : waitTimeToCreateBall;
  if (scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode && startWaitToCreateBall &&
      now > startWaitToCreateBallTime + ballWait) {
    needCreateBall = true;
    startWaitToCreateBall = false;
  }
  createBall();
  cameraControl();

  if (engine::GameObject* b = m_ball.get(); b && isBallExist) {
    glm::vec3 p = b->transform().position();
    if (hasThrow && p.z < stopRollingSoundAtZ && manager) manager->stopRollingSound();
    if (ballEffect) {
      ballEffect->SetActive(true);
      ballEffect->transform().SetPosition(p);
    }
  }
  steerBall();
  gesture();
}

void BowlingScript::FixedUpdate() {
  if (isPause || !scoreCalc || scoreCalc->GetPlayerMode() != ScoreCalc::SingleMode) return;
  engine::GameObject* b = m_ball.get();
  if (!m_allowSplitBall || !b || !isBallExist || !hasThrow) return;
  if (b->transform().position().z < endOfBaseZ && !doneSplitBall) {
    splitBall();
    doneSplitBall = true;
    m_allowSplitBall = false;
  }
}

// ---- the cycle ----

void BowlingScript::Pause(bool flag) {
  isPause = flag;
  isBegan = false;
}

void BowlingScript::CanCreateNewBall() {
  if (scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode) {
    startWaitToCreateBall = true;
    startWaitToCreateBallTime = engine().time().time();
  } else {
    needCreateBall = true;
  }
}

bool BowlingScript::IsAllEnd() const { return scoreCalc && scoreCalc->IsAllEnd(); }

void BowlingScript::RefreshResult() {
  m_ballLifeTimer.Cancel();
  if (!currentPlayer || !scoreCalc) return;
  int standing = bowlingSet ? bowlingSet->Count : 10;
  int pinFallen = 0;
  std::string strikeName;
  scoreCalc->CalResult(*currentPlayer, standing, pinFallen, strikeName);
  InGameMenu* hud = inGameMenuScript.get();
  bool strike = isStrike();
  if (hud && !isSpare() && !strike) hud->showPinCount(pinFallen);
  if (hud && strike && !strikeName.empty()) hud->showStrikeName(strikeName);
  if (hud && strike) hud->showSplitBallButton();
  GetPinsLeft();
  FillPinsTriangle();
  if (!currentPlayer->needNewFrame) {
    if (bowlingSet) bowlingSet->StablisePins();
    m_isNewFrame = false;
  } else if (!scoreCalc->IsAllEnd()) {
    if (bowlingSet) bowlingSet->CreateNewFrame();
    m_isNewFrame = true;
  }
  lastPinFallen = pinFallen;
  lastPinsStanding = standing;
  engine().signals().Raise("throw-counted");
}

void BowlingScript::EndThrow() {
  if (engine::GameObject* mainObj = ObjectOf(mainCamera)) {
    mainObj->transform().SetPosition(mainCamera_origLoc);
    mainObj->SetActive(true);
  }
  if (engine::GameObject* destObj = ObjectOf(destCamera)) {
    destObj->SetActive(false);
    destObj->transform().SetPosition(destCameraStartPos);
  }
  startTimeCountDestCam = false;
  if (InGameMenu* hud = inGameMenuScript.get()) {
    hud->hideScoreTable(false, true);
    hud->showTrianglePin(true);
    hud->showPauseButton(true);
  }
  GetPinsLeft();
}

void BowlingScript::PrepareNextPlayer() {
  if (!currentPlayer || !scoreCalc) return;
  if (!currentPlayer->needNewFrame && !currentPlayer->isEndGame) return;
  if (scoreCalc->IsAllEnd()) {
    engine().signals().Raise("game-over");
    // The HUD lets the last table and banner finish first, and then comes back to EndOfGameShow.
    if (InGameMenu* hud = inGameMenuScript.get())
      hud->FinishGame();
    else
      EndOfGameShow();
    return;
  }
  currentPlayer = scoreCalc->GetNextPlayer();
  PromptPlayer();
}

void BowlingScript::EndOfGameShow() {
  if (endOfGameStarted) return;
  endOfGameStarted = true;
  if (InGameMenu* hud = inGameMenuScript.get()) hud->HideAll();
  if (!fireworkAll)
    ShowEndGameScreen();
  else
    StartFirewworks();
}

void BowlingScript::PromptPlayer() {
  if (InGameMenu* hud = inGameMenuScript.get(); hud && scoreCalc) hud->setPlayerNameTurn(scoreCalc->GetPromptPlayer());
}

void BowlingScript::StartFirewworks() {
  if (sky) TODNight();
  if (!fireworkAll) {
    ShowEndGameScreen();
    return;
  }
  if (manager && scoreCalc && scoreCalc->GetPlayer1()) manager->SetCurrentPlayerScore(scoreCalc->GetPlayer1()->totalScore);
  fireworkAll->SetActive(true);
  engine().signals().Raise("fireworks-started");
}

void BowlingScript::FireworksEnd() {
  ShowEndGameScreen();
  if (fireworkAll) fireworkAll->SetActive(false);
}

void BowlingScript::ShowEndGameScreen() {
  // The show asks for the screen when its bursts are over and again when it ends; a single-player
  // screen records the game, so it opens once.
  if (endGameShown) return;
  endGameShown = true;
  if (InGameMenu* hud = inGameMenuScript.get()) hud->ShowEndGame();
  engine().signals().Raise("result-shown");
}

void BowlingScript::ScoreDisplayReady() {
  if (!scoreCalc || scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode) return;
  if (firsttime && currentPlayer) {
    if (InGameMenu* hud = inGameMenuScript.get()) {
      hud->setPlayerNameTurn(currentPlayer->playerName);
      hud->setPlayerName(currentPlayer->playerName);
    }
    firsttime = false;
  }
}

bool BowlingScript::isStrike() const {
  const ScoreCalc::playerClass* p = currentPlayer.get();
  if (!p) return false;
  int f = p->frameNumber;
  if (p->isEndGame) return f >= 0 && f < 12 && p->Scores[f].isStrike;
  if (f < 1 || f > 12 || !p->needNewFrame || p->Scores[f - 1].firstBall != 0) return false;
  return p->Scores[f - 1].isStrike;
}

bool BowlingScript::isSpare() const {
  const ScoreCalc::playerClass* p = currentPlayer.get();
  if (!p) return false;
  int f = p->frameNumber;
  if (p->isEndGame) return f >= 0 && f < 12 && p->Scores[f].isSpare;
  if (f < 1 || f > 12 || !p->isFirstBall) return false;
  return p->Scores[f - 1].isSpare;
}

bool BowlingScript::isGutter() const { return currentPlayer && currentPlayer->isGutter; }

void BowlingScript::GetPinsLeft() {
  if (bowlingSet) bowlingSet->GetPinsExist(pins_left.data());
}

void BowlingScript::FillPinsTriangle() {
  InGameMenu* hud = inGameMenuScript.get();
  if (!hud) return;
  hud->showTrianglePin(true);
  GetPinsLeft();
  for (int n = 1; n <= 10; ++n) hud->hidePin(n, pins_left[n - 1] == 0);
}

void BowlingScript::FillScoreUI() { FillScoreUI(currentPlayer.get()); }

void BowlingScript::FillScoreUI(ScoreCalc::playerClass* player) {
  if (!player || !scoreCalc) return;
  ScoreCells cells = FillScoreCells(*scoreCalc, *player);
  InGameMenu* hud = inGameMenuScript.get();
  if (!hud) return;
  hud->ClearAllCells();
  hud->setPlayerName(currentPlayer ? currentPlayer->playerName : player->playerName);
  for (const std::string& name : ScoreCellNames()) {
    const std::string& value = cells[name];
    if (value != "   ") hud->SetCellValue(name, value);
  }
}

void BowlingScript::OnEndBallLifeTime() {
  if (!startTimeCountDestCam) {
    if (bowlingSet) bowlingSet->StartCountingTime();
    startTimeCountDestCam = true;
  }
}

void BowlingScript::BallDestroyed() {
  isBallExist = false;
  // A ball that never reaches the end of the rumble (a gutter ball that stops short, a split, one
  // whose life ran out on the lane) must not leave the rolling loop playing on.
  if (manager) manager->stopRollingSound();
}

int BowlingScript::GetCurrentPlayerSplitBalls() const { return currentPlayer ? currentPlayer->totalSplitBalls : 0; }

void BowlingScript::ReduceCurrentPlayerSplitBalls() {
  if (currentPlayer && currentPlayer->totalSplitBalls > 0) --currentPlayer->totalSplitBalls;
}

void BowlingScript::OnBallSelectionBackButton() {
  BallManager::Instance().reloadSelection();
  BallManager::Instance().saveSelection();
  if (inGameMenuScript) inGameMenuScript->Resume();
  isPause = false;
  SetNewBallSkin();
}

void BowlingScript::OnPinSelectionBackButton() {
  PinManager::Instance().reloadSelection();
  PinManager::Instance().saveSelection();
  if (inGameMenuScript) inGameMenuScript->Resume();
  isPause = false;
  if (bowlingSet) bowlingSet->SetNewPinSkin();
}

void BowlingScript::ButtonPressed(const std::string& name) {
  if (name == "OptionButton") {
    showOption = true;
  } else if (name == "BallSelectionBackButton") {
    if (inGameMenuScript) inGameMenuScript->Resume();
    isPause = false;
    SetNewBallSkin();
  } else if (name == "PinSelectionBackButton") {
    if (inGameMenuScript) inGameMenuScript->Resume();
    isPause = false;
    if (bowlingSet) bowlingSet->SetNewPinSkin();
  }
}

bool BowlingScript::CanShowContinueButton() const { return !isBallExist || needCreateBall || hasThrow; }

void BowlingScript::SetMoveLowerFloor(bool flg) {
  if (bowlingSetGroup) bowlingSetGroup->SetActive(true);
  hasMoveLowerFloor = flg;
}

void BowlingScript::tourStart() {
  isPause = true;
  isBegan = false;
  if (inGameMenuScript) inGameMenuScript->gameReady(false);
}

void BowlingScript::tourEnd() {
  if (bowlingSetGroup) bowlingSetGroup->SetActive(true);
  if (bowlingSet) bowlingSet->CreateNewFrame();
  isPause = false;
  isBegan = false;
  if (inGameMenuScript) inGameMenuScript->gameReady(true);
}

void BowlingScript::setupSlowDevice() {
  if (!manager || !manager->IsSlowDevice()) return;
  for (auto* o : {&slowDeviceObj_1, &slowDeviceObj_2, &slowDeviceObj_3})
    if (*o) (*o)->SetActive(false);
}

void BowlingScript::setupTestingOnly() {
  if (FPS && manager) FPS->SetActive(manager->IsTestingOnly());
}

// ---- lighting ----

void BowlingScript::ApplySky(int which, bool fade) {
  engine::Sky* s = sky.get();
  if (!s) return;
  const SkySetup& t = kSkySetups[which];
  // On the real clock, like the sky's fade: the change finishes behind a pause screen too.
  s->BeginFade(fade ? skyFadeTime : 0.0f);
  s->hour = t.hour;
  s->rayleighMultiplier = t.rayleigh;
  s->mieMultiplier = t.mie;
  s->brightness = t.brightness;
  s->contrast = t.contrast;
  s->directionality = t.directionality;
  s->haziness = t.haziness;
  s->fogginess = t.fogginess;
  s->sunMeshSize = t.sunMeshSize;
  s->sunLightIntensity = t.sunLight;
  s->ambientIntensity = t.ambient;
  s->shadowStrength = t.shadowStrength;
  s->skyMultiplier = t.skyMultiplier;
  s->cloudMultiplier = t.cloudMultiplier;
  s->cloudDensity = t.cloudDensity;
  s->cloudSharpness = t.cloudSharpness;
  s->cloudBrightness = t.cloudBrightness;
  const bool noon = which == 0;
  isNoon = noon;
  if (s->fading()) {
    m_skySetupTimer.ScheduleRealtime(0.5f * skyFadeTime, [this, noon] { ShowSkySetups(noon); });
  } else {
    m_skySetupTimer.Cancel();
    ShowSkySetups(noon);
  }
}

void BowlingScript::ShowSkySetups(bool noon) {
  if (noonSetup) noonSetup->SetActive(noon);
  if (sunsetSetup) sunsetSetup->SetActive(!noon);
}

void BowlingScript::TODNoon() { ApplySky(0); }
void BowlingScript::TODSunset() { ApplySky(1); }
void BowlingScript::TODNight() { ApplySky(2); }

// ---- cameras ----

void BowlingScript::UpdateDestCamForceMode() {
  engine::GameObject* destObj = ObjectOf(destCamera);
  if (manager && manager->GetDestCameraMode() == Manager::Follow) {
    force = forceDestCamFollowMode;
    if (destObj) destObj->transform().SetPosition(destCameraStartPos);
  } else {
    force = forceDestCamStaticMode;
    if (destObj) destObj->transform().SetPosition(destCameraStatic);
  }
}

void BowlingScript::cameraControl() {
  engine::GameObject* mainObj = ObjectOf(mainCamera);
  engine::GameObject* destObj = ObjectOf(destCamera);
  if (!destObj) return;
  engine::GameObject* b = m_ball.get();
  InGameMenu* hud = inGameMenuScript.get();
  if (manager && manager->GetDestCameraMode() == Manager::Follow) {
    if (!hasThrow) return;
    glm::vec3 camPos = destObj->transform().position();
    if (b && isBallExist && camPos.z > destCameraToPos.z) {
      if (!destObj->activeSelf() && hud) {
        hud->hideScoreTable(true, false);
        hud->showTrianglePin(false);
      }
      destObj->SetActive(true);
      if (mainObj) mainObj->SetActive(false);
      startTimeCountDestCam = false;
      float ballZ = b->transform().position().z;
      tmpDestCameraLoc = camPos;
      if (destCameraFollowY)
        tmpDestCameraLoc.y = engine::SmoothDamp(camPos.y, destCameraToPos.y, destCameraVelocity.y, smoothTimeDestCamera,
                                                std::numeric_limits<float>::infinity(), engine().time().deltaTime());
      tmpDestCameraLoc.z = ballZ + followDistance;
      if (!(camPos.z < ballZ + followDistance)) destObj->transform().SetPosition(tmpDestCameraLoc);
      return;
    }
    if (!startTimeCountDestCam && camPos.z <= destCameraToPos.z) {
      if (bowlingSet) bowlingSet->StartCountingTime();
      startTimeCountDestCam = true;
    }
    return;
  }
  // Static: the destination view starts in the switch zone.
  if (!b || !hasThrow || !mainObj || !mainObj->activeSelf() || !isBallExist) return;
  float z = b->transform().position().z;
  if (z < startDestCameraAtZ && z > endOfBaseZ && !destObj->activeSelf()) {
    destObj->transform().SetPosition(destCameraStatic);
    destObj->SetActive(true);
    if (hud) {
      hud->hideScoreTable(true, false);
      hud->showTrianglePin(false);
    }
    mainObj->SetActive(false);
    if (bowlingSet) bowlingSet->StartCountingTime();
  }
}

void BowlingScript::shiftMainCamera(float delta) {
  if (engine::GameObject* mainObj = ObjectOf(mainCamera)) {
    glm::vec3 p = mainObj->transform().position();
    p.x += delta * 0.5f;
    mainObj->transform().SetPosition(p);
  }
}

// ---- balls ----

bool BowlingScript::isCurrentPlayerCPU() const {
  return scoreCalc && scoreCalc->GetPlayerMode() == ScoreCalc::CPUMode && currentPlayer &&
         currentPlayer->playerName == scoreCalc->GetPlayerCPUName();
}

void BowlingScript::createBall() {
  if (!needCreateBall || !scoreCalc || scoreCalc->IsAllEnd() || isBallExist) return;
  if (engine::GameObject* destObj = ObjectOf(destCamera); destObj && destObj->activeSelf()) return;
  // A ball thrown at a rack still being built would release pins in mid-air (or none at all):
  // a quick tap in a multi-player game, or the computer, which throws the moment its ball appears.
  if (bowlingSet && !bowlingSet->IsRackReady()) return;
  if (scoreCalc->GetPlayerMode() == ScoreCalc::SingleMode && m_isNewFrame && currentPlayer && inGameMenuScript)
    inGameMenuScript->showFramePrompt(currentPlayer->frameNumber + 1, currentPlayer->totalScore);
  materialIdx = ballManager ? ballManager->getNexBallIdx() : 0;
  assignNewBallSkin(materialIdx);
  isBallExist = true;
  hasThrow = false;
  needCreateBall = false;
  GetPinsLeft();
  FillPinsTriangle();
  if (bowlingSet) bowlingSet->ballCreated();
  dir = glm::vec3(0.0f);
  doneSplitBall = false;
  if (isCurrentPlayerCPU()) {
    CreateCPUForce();
    throwBall();
  } else {
    engine().signals().Raise("ball-ready");
  }
}

void BowlingScript::assignNewBallSkin(int matIdx) {
  const BallOption* option = ballManager ? &ballManager->getBallOptAtIdx(matIdx) : nullptr;
  m_isDisk = option && !option->is_ball;
  CommonPrefab* common = m_commonPrefab.get();
  float height = startObject ? startObject->transform().position().y : 0.0f;
  if (m_isDisk) {
    ballDiskPrefab = diskPrefab;
    if (common) {
      splitBallLeft = common->splitDiskLeft;
      splitBallRight = common->splitDiskRight;
    }
    if (startDiskLoc) height = startDiskLoc->transform().position().y;
  } else {
    ballDiskPrefab = ballPrefab;
    if (common) {
      splitBallLeft = common->splitBallLeft;
      splitBallRight = common->splitBallRight;
    }
  }
  if (engine::GameObject* old = m_ball.get()) engine().Destroy(old);
  m_ball.reset();
  if (!ballDiskPrefab || !startObject) return;
  glm::vec3 spot = startObject->transform().position();
  engine::GameObject* b =
      engine().Instantiate(ballDiskPrefab, {spot.x, height, spot.z}, startObject->transform().rotation());
  if (!b) return;
  m_ball = b;
  if (auto* script = b->GetComponent<BallScript>()) {
    script->SetBowlingScript(this);
    script->lifeTime = ballLifeTime;
  }
  if (ballManager) {
    if (m_isDisk) {
      auto* disk = b->GetComponent<DiskObjectsScript>();
      ballManager->setBallDiskOpt(disk ? disk->outsideRing.get() : b, disk ? disk->insideRing.get() : nullptr, matIdx,
                                  false);
    } else {
      ballManager->setBallDiskOpt(b, nullptr, matIdx, false);
    }
  }
  thowObjName = b->name();
  if (auto* script = b->GetComponent<BallScript>()) script->StopTimer();
  if (auto* trail = b->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = false;
  auto* body = b->GetComponent<engine::Rigidbody>();
  if (body && isBallContinuousDynamic) body->SetCollisionDetection(engine::CollisionDetection::Continuous);
  if (body && start_kinematic) body->SetKinematic(true);
  if (bowlingSet) bowlingSet->setPinEffect(option ? option->effect : engine::TemplateRef());
}

void BowlingScript::SetNewBallSkin() {
  if (isBallExist && !needCreateBall && !hasThrow && ballManager) assignNewBallSkin(ballManager->getStartBallIdx());
}

void BowlingScript::throwBall() {
  engine::GameObject* b = m_ball.get();
  // A ball leaves the hand once: a second swipe on a rolling ball is no throw.
  if (!isBallExist || hasThrow || !b) return;
  if (bowlingSet) bowlingSet->stopStartPhysics(false);
  if (auto* trail = b->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = true;
  auto* body = b->GetComponent<engine::Rigidbody>();
  if (body) {
    body->SetMaxAngularVelocity(40.0f);
    body->SetKinematic(false);
  }
  if (auto* script = b->GetComponent<BallScript>()) script->StartTimer();
  if (body && !m_isDisk) body->AddTorque(glm::vec3(-1.0f, 0.0f, 0.0f) * totalForce / torqueConst);
  if (body) body->AddForce(vectorForce * totalForce);
  hasThrow = true;
  if (manager && manager->SoundFxOn() && audioSource) {
    SoundManager& sounds = SoundManager::Instance();
    audioSource->volume = sounds.throwBallVolume;
    audioSource->PlayOneShot(sounds.throwBall);
  }
  if (inGameMenuScript) inGameMenuScript->showPauseButton(false);
  m_ballLifeTimer.Schedule(ballLifeTime, [this] { OnEndBallLifeTime(); });
  if (manager) manager->playRollingSound();
}

void BowlingScript::splitBall() {
  engine::GameObject* b = m_ball.get();
  if (!splitBallLeft || !splitBallRight || !b) return;
  glm::vec3 p = b->transform().position();
  auto* body = b->GetComponent<engine::Rigidbody>();
  glm::vec3 v = body ? body->GetPointVelocity(p) : glm::vec3(0.0f);
  engine().Destroy(b);
  m_ball.reset();
  const engine::TemplateRef* halves[2] = {&splitBallLeft, &splitBallRight};
  const float side[2] = {-0.5f, 0.5f};
  const float push[2] = {-15.0f, 15.0f};
  for (int i = 0; i < 2; ++i) {
    const engine::TemplateRef& t = *halves[i];
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* half = engine().Instantiate(t, p + glm::vec3(side[i], 0.0f, 0.0f), rot);
    if (!half) continue;
    if (auto* script = half->GetComponent<BallScript>()) {
      script->SetBowlingScript(this);
      script->StopTimer();
      script->lifeTime = m_plitBallLifeTime;
      script->StartTimer();
    }
    if (auto* hb = half->GetComponent<engine::Rigidbody>()) {
      hb->SetVelocity(v + glm::vec3(0.0f, 0.0f, 1.0f));
      hb->AddForce(glm::vec3(push[i], 0.0f, 0.0f), engine::ForceMode::Impulse);
    }
  }
  if (bowlingSet) bowlingSet->StartCountingTime();
  m_ballLifeTimer.Schedule(m_plitBallLifeTime, [this] { OnEndBallLifeTime(); });
}

// ---- input ----

bool BowlingScript::Hit(const glm::vec2& pos) {
  engine::Camera* main = engine::Camera::Main(engine());
  engine::GameObject* mainObj = ObjectOf(mainCamera);
  if (!main || !mainObj || !mainObj->activeInHierarchy()) return false;
  auto hit = engine().physics().RaycastFromScreen(*main, pos, 100.0f, engine::kAllLayers, true);
  if (!hit || !hit->object) return false;
  const std::string& name = hit->object->name();
  if (isBallExist && launchBase && name == launchBase->name()) return true;
  return name == thowObjName;
}

void BowlingScript::steerBall() {
  engine::GameObject* b = m_ball.get();
  if (!b || !hasThrow || !isBallExist || !manager || isCurrentPlayerCPU()) return;
  bool tilt = manager->isAllowedTilt(), swipe = manager->isAllowedSwipe();
  if (!tilt && !swipe) return;
  auto* body = b->GetComponent<engine::Rigidbody>();
  engine::Input& in = engine().input();
  dir = glm::vec3(-in.acceleration().x * engine().time().deltaTime(), 0.0f, 0.0f);
  if (tilt && body) body->AddForce(dir * tiltForce);
  if (swipe && b->transform().position().z > limitConttrol_z) {
    glm::vec2 point = in.mousePosition();
    if (in.GetMouseButtonDown(0)) {
      prevWipePoint = glm::vec3(point, 0.0f);
    } else if (in.GetMouseButton(0)) {
      dir.x = engine::Clamp(point.x - prevWipePoint.x, -limitXHorForce, limitXHorForce);
      if (body) body->AddForce(-dir * horizontalForce);
      prevWipePoint = glm::vec3(point, 0.0f);
    }
  }
}

void BowlingScript::gesture() {
  engine::Input& in = engine().input();
  glm::vec2 point = in.mousePosition();
  float now = engine().time().time();
  if (!isBegan) {
    if (!in.GetMouseButtonDown(0) || !Hit(point)) return;
    firstPoint = prevPoint = point;
    startTime = now;
    isBegan = true;
    if (pickupCircle && m_ball) {
      pickupCircle->SetActive(true);
      pickupCircle->transform().SetPosition(m_ball->transform().position());
    }
    return;
  }
  if (in.GetMouseButtonUp(0)) {
    if (pickupCircle) pickupCircle->SetActive(false);
    lastPoint = point;
    if (std::fabs(point.y - firstPoint.y) < noActionDistance) {
      isBegan = false;
      float dy = std::fabs(point.y - firstPoint.y), dx = std::fabs(point.x - firstPoint.x);
      refuseThrow(dy / yxAngleRatio < dx ? ThrowRefusal::Slid : ThrowRefusal::TooShort);
      return;
    }
    isBegan = false;
    prevPoint = point;
    if (point == firstPoint) return refuseThrow(ThrowRefusal::TooShort);
    if (engine::GameObject* mainObj = ObjectOf(mainCamera)) firstPoint.x -= mainObj->transform().position().x;
    float t = (point.y - firstPoint.y) / std::fabs((point.x - firstPoint.x) / x_angle_factor);
    angle = std::atan(t) * 180.0f / kPi;
    if (point.x < firstPoint.x) angle = 180.0f - angle;
    if (angle < noActionHorizontalAngle || angle > noActionHorizontalAngle + 90.0f)
      return refuseThrow(ThrowRefusal::TooFlat);
    angle = engine::Clamp(angle, limitMinAngle, limitMaxAngle);
    distance = glm::length(point - firstPoint);
    float elapsed = now - startTime;
    velocity = elapsed > 0.0f ? distance / elapsed : std::numeric_limits<float>::infinity();
    if (velocity < noActionVelocity) return refuseThrow(ThrowRefusal::TooSlow);
    velocity = engine::Clamp(velocity, minVelocity, maxVelocity);
    vectorForce = glm::vec3(std::cos(Rad(180.0f - angle)), ySign * std::sin(Rad(vertAngle)), -std::cos(Rad(vertAngle)));
    totalForce = force + velocity * velocityConst;
    lastRefusal = ThrowRefusal::None;
    throwBall();
    return;
  }
  if (!in.GetMouseButton(0)) {
    // The press went away without a release (focus lost, canceled): the gesture is dropped.
    isBegan = false;
    if (pickupCircle) pickupCircle->SetActive(false);
    return;
  }
  float dy = std::fabs(point.y - firstPoint.y);
  float dx = std::fabs(point.x - firstPoint.x);
  bool slide = dy < noActionDistance && dy / yxAngleRatio < dx;
  engine::GameObject* b = m_ball.get();
  if (slide && allowMoveHorizontal && isBallExist && b && !hasThrow && std::fabs(point.x - prevPoint.x) > 5.0f) {
    if (auto* body = b->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    glm::vec3 p = b->transform().position();
    float newX = engine::Clamp(p.x - (point.x - prevPoint.x) / horizontalMoveScale, ballLimitXMoveRight, ballLimitXMoveLeft);
    shiftMainCamera(newX - p.x);
    p.x = newX;
    b->transform().SetPosition(p);
    if (pickupCircle) pickupCircle->transform().SetPosition(p);
  }
  prevPoint = point;
}

void BowlingScript::refuseThrow(ThrowRefusal why) {
  lastRefusal = why;
  ++refusalCount;
}

bool BowlingScript::BallScreenPoint(glm::vec2& out) const {
  engine::GameObject* b = m_ball.get();
  engine::GameObject* mainObj = ObjectOf(mainCamera);
  if (!b || !mainObj || !mainObj->activeInHierarchy()) return false;
  glm::vec3 s = mainCamera->WorldToScreenPoint(b->transform().position());
  if (s.z <= 0.0f) return false;
  out = glm::vec2(s.x, s.y);
  return true;
}

void RegisterBowlingScript(engine::ComponentRegistry& r) {
  // Without its rack, its ball and disk templates or the spot a ball appears on, a match never starts
  // a throw: such a file fails to load instead.
  r.Add<BowlingScript>("BowlingScript")
      .TENPIN_FIELD(BowlingScript, sky)
      .TENPIN_FIELD(BowlingScript, HUD)
      .TENPIN_FIELD(BowlingScript, bowlingSetGroup)
      .Required()
      .TENPIN_FIELD(BowlingScript, fireworkAll)
      .TENPIN_FIELD(BowlingScript, noonSetup)
      .TENPIN_FIELD(BowlingScript, sunsetSetup)
      .TENPIN_FIELD(BowlingScript, enableSunSunset)
      .TENPIN_FIELD(BowlingScript, skyFadeTime)
      .TENPIN_FIELD(BowlingScript, delayCreateFirstFrame)
      .TENPIN_FIELD(BowlingScript, FPS)
      .TENPIN_FIELD(BowlingScript, slowDeviceObj_1)
      .TENPIN_FIELD(BowlingScript, slowDeviceObj_2)
      .TENPIN_FIELD(BowlingScript, slowDeviceObj_3)
      .TENPIN_FIELD(BowlingScript, hasLowerFloor)
      .TENPIN_FIELD(BowlingScript, m_sceneAlley)
      .TENPIN_FIELD(BowlingScript, isPause)
      .TENPIN_FIELD(BowlingScript, waitTimeToCreateBall)
      .TENPIN_FIELD(BowlingScript, quickWaitTimeToCreateBall)
      .TENPIN_FIELD(BowlingScript, ballLifeTime)
      .TENPIN_FIELD(BowlingScript, ballPrefab)
      .Required()
      .TENPIN_FIELD(BowlingScript, diskPrefab)
      .Required()
      .TENPIN_FIELD(BowlingScript, m_commonPrefab)
      .TENPIN_FIELD(BowlingScript, startObject)
      .Required()
      .TENPIN_FIELD(BowlingScript, startDiskLoc)
      .TENPIN_FIELD(BowlingScript, launchBase)
      .TENPIN_FIELD(BowlingScript, ControlLimitLine)
      .TENPIN_FIELD(BowlingScript, pickupCircle)
      .TENPIN_FIELD(BowlingScript, ballEffect)
      .TENPIN_FIELD(BowlingScript, start_kinematic)
      .TENPIN_FIELD(BowlingScript, isBallContinuousDynamic)
      .TENPIN_FIELD(BowlingScript, noActionDistance)
      .TENPIN_FIELD(BowlingScript, noActionHorizontalAngle)
      .TENPIN_FIELD(BowlingScript, noActionVelocity)
      .TENPIN_FIELD(BowlingScript, minVelocity)
      .TENPIN_FIELD(BowlingScript, maxVelocity)
      .TENPIN_FIELD(BowlingScript, velocityConst)
      .TENPIN_FIELD(BowlingScript, limitMinAngle)
      .TENPIN_FIELD(BowlingScript, vertAngle)
      .TENPIN_FIELD(BowlingScript, ySign)
      .TENPIN_FIELD(BowlingScript, torqueConst)
      .TENPIN_FIELD(BowlingScript, allowMoveHorizontal)
      .TENPIN_FIELD(BowlingScript, horizontalMoveScale)
      .TENPIN_FIELD(BowlingScript, ballLimitXMoveLeft)
      .TENPIN_FIELD(BowlingScript, ballLimitXMoveRight)
      .TENPIN_FIELD(BowlingScript, tiltForce)
      .TENPIN_FIELD(BowlingScript, horizontalForce)
      .TENPIN_FIELD(BowlingScript, limitXHorForce)
      .TENPIN_FIELD(BowlingScript, stopRollingSoundAtZ)
      .TENPIN_FIELD(BowlingScript, endOfBaseZ)
      .TENPIN_FIELD(BowlingScript, mainCamera)
      .TENPIN_FIELD(BowlingScript, destCamera)
      .TENPIN_FIELD(BowlingScript, destCameraStatic)
      .TENPIN_FIELD(BowlingScript, destCameraToPos)
      .TENPIN_FIELD(BowlingScript, destCameraFollowY)
      .TENPIN_FIELD(BowlingScript, followDistance)
      .TENPIN_FIELD(BowlingScript, startDestCameraAtZ)
      .TENPIN_FIELD(BowlingScript, forceDestCamFollowMode)
      .TENPIN_FIELD(BowlingScript, forceDestCamStaticMode)
      .TENPIN_FIELD(BowlingScript, cpuMinAngle)
      .TENPIN_FIELD(BowlingScript, cpuMaxAngle)
      .TENPIN_FIELD(BowlingScript, cpuMinForce)
      .TENPIN_FIELD(BowlingScript, cpuMaxForce)
      .TENPIN_FIELD(BowlingScript, isMovingBase)
      .TENPIN_OP(BowlingScript, OnCreateFirstFrame)
      .TENPIN_OP(BowlingScript, OnEndBallLifeTime)
      .TENPIN_OP(BowlingScript, FireworksEnd)
      .TENPIN_OP(BowlingScript, TODNoon)
      .TENPIN_OP(BowlingScript, TODSunset)
      .TENPIN_OP(BowlingScript, TODNight)
      .TENPIN_OP(BowlingScript, CanCreateNewBall)
      .TENPIN_OP(BowlingScript, SetupOption)
      .TENPIN_OP(BowlingScript, tourStart)
      .TENPIN_OP(BowlingScript, tourEnd)
      .TENPIN_OP(BowlingScript, OnBallSelectionBackButton)
      .TENPIN_OP(BowlingScript, OnPinSelectionBackButton);
}
