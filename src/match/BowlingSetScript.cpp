#include "match/BowlingSetScript.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/Manager.h"
#include "app/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/PathFollower.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRoot.h"
#include "match/BallScript.h"
#include "match/BowlingPinScript.h"
#include "match/BowlingScript.h"
#include "menus/PinManager.h"

namespace {

const glm::quat kUpright(1.0f, 0.0f, 0.0f, 0.0f);

// About a pin's width, units: how far beyond the outermost spots the deck reaches.
constexpr float kPinWidth = 0.9f;

std::string PinName(int index) { return "pin_" + std::to_string(index + 1); }

}  // namespace

void BowlingSetScript::Awake() {
  pinManager = &PinManager::Instance();
  pinManagerRef_ = pinManager;
  manager = &Manager::Instance();
  if (engine::GameObject* base = movingBaseObj.get()) originalBaseLoc = base->transform().position();
  bowlingScript = Utils::getBowlingScript();
  bowlingScriptRef_ = bowlingScript;
}

void BowlingSetScript::Start() {
  for (int i = 0; i < 10; ++i) {
    engine::Transform* child = transform().Find(PinName(i));
    if (!child) continue;
    Pins[i].loc = child->position();
    Pins[i].isExist = true;
    PinRefs[i] = &child->gameObject();
    // The scene's own rack can be counted before the first new rack is built: its pins must
    // already report to this rack, or a fallen one would count as standing.
    if (auto* script = child->gameObject().GetComponent<BowlingPinScript>()) {
      script->bowlingSet = this;
      script->SetPinNumber(i);
      script->SetOriginalPos(Pins[i].loc);
      script->hitCan = ballHit;
    }
  }
}

BowlingScript* BowlingSetScript::controller() {
  // The controller may leave the scene before the rack does; never call through a stale pointer.
  bowlingScript = bowlingScriptRef_.get();
  return bowlingScript;
}

PinManager* BowlingSetScript::catalogue() {
  pinManager = pinManagerRef_.get();
  return pinManager;
}

engine::PathFollower* BowlingSetScript::baseFollower() const {
  if (!isMovingBase) return nullptr;
  engine::GameObject* base = movingBaseObj.get();
  return base ? base->GetComponent<engine::PathFollower>() : nullptr;
}

void BowlingSetScript::CreateNewFrame() {
  if (engine::PathFollower* follower = baseFollower()) {
    follower->Reset();
    follower->gameObject().transform().SetPosition(originalBaseLoc);
  }
  for (int i = 0; i < 10; ++i)
    if (engine::Transform* pin = transform().Find(PinName(i))) pin->gameObject().SetActive(false);
  isNewFrame = true;
  Count = 10;
  startNewSetTime = engine().time().time();
}

void BowlingSetScript::FinishCount(bool early) {
  isStartCountingTime = false;
  // Decided before the result: the result may clear the rack, and the new one takes these waits.
  quickWaits_ = early || (manager && manager->IsQuickCount());
  CheckPins();
  stopStartPhysics(true);
  if (BowlingScript* bs = controller()) {
    bs->RefreshResult();
    if (BowlingScript* still = controller()) still->EndThrow();
  }
  if (engine::PathFollower* follower = baseFollower()) {
    follower->Reset();
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* pin = PinRefs[i].get();
      if (!pin) continue;
      if (auto* body = pin->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
      pin->transform().SetPosition(Pins[i].loc);
    }
  }
}

void BowlingSetScript::Update() {
  const float now = engine().time().time();
  if (isStartCountingTime) TrackRest(now);
  if (isStartCountingTime && now > startCountingTime + timeCountWaiting) {
    FinishCount(false);
  } else if (isStartCountingTime && ArePinsAtRest()) {
    // Waiting out the whole count-down over still pins is only the default: a tap, or the quick
    // count setting, takes the result as soon as nothing on the deck moves any more.
    BowlingScript* bs = controller();
    const bool paused = bs && bs->isPause;
    if ((manager && manager->IsQuickCount()) || (!paused && TappedOutsideHud())) CountNow();
  }
  if (isNewFrame && now > startNewSetTime + NewFrameWait()) {
    isNewFrame = false;
    CreatePins();
    MovePinsToDest();
    start_movePinsToDest = true;
    start_movePinsToDestTime = now;
  }
  if (isNewFrame) return;
  if (start_movePinsToDest && now > start_movePinsToDestTime + MoveTime() + TimeForStableAfterMove()) {
    start_movePinsToDest = false;
    TurnOnTrailer(false);
  }
}

void BowlingSetScript::StablisePins() {
  for (int i = 0; i < 10; ++i) {
    if (!Pins[i].isExist) continue;
    engine::Transform* pin = transform().Find(PinName(i));
    if (!pin) continue;
    pin->SetPosition(Pins[i].loc);
    pin->SetLocalRotation(kUpright);
  }
}

void BowlingSetScript::stopStartPhysics(bool isStop) {
  for (int i = 0; i < 10; ++i) {
    if (!Pins[i].isExist) continue;
    engine::Transform* pin = transform().Find(PinName(i));
    if (!pin) continue;
    if (auto* body = pin->gameObject().GetComponent<engine::Rigidbody>()) {
      body->SetKinematic(isStop);
      // A released pin stands still on its spot: asleep it costs nothing until the ball or
      // another pin touches it, which wakes it.
      if (!isStop) body->Sleep();
    }
  }
}

void BowlingSetScript::StartCountingTime() {
  // A restart keeps the rest watch: the pins do not move again because the camera arrived.
  if (!isStartCountingTime) lastMotionTime_ = engine().time().time();
  isStartCountingTime = true;
  startCountingTime = engine().time().time();
}

void BowlingSetScript::GetPinsExist(int* pins) const {
  if (!pins) return;
  for (int i = 0; i < 10; ++i) pins[i] = Pins[i].isExist ? 1 : 0;
}

glm::vec3 BowlingSetScript::getPinLoc(int pin) const {
  // Pin numbers run 1 to 10; anything else would read outside the rack.
  if (pin < 1 || pin > 10) return glm::vec3(0.0f);
  return Pins[pin - 1].loc;
}

void BowlingSetScript::TrackRest(float now) {
  bool moving = false;
  // The deck: the spots' extent and a pin's width around it; the gutters and the pit lie outside.
  float deckZ = 0.0f, deckY = 0.0f, deckX = 0.0f;
  for (int i = 0; i < 10; ++i) {
    deckZ = std::min(deckZ, Pins[i].loc.z);
    deckY = i == 0 ? Pins[i].loc.y : std::min(deckY, Pins[i].loc.y);
    deckX = std::max(deckX, std::abs(Pins[i].loc.x));
  }
  deckX += kPinWidth;
  for (int i = 0; i < 10 && !moving; ++i) {
    if (!Pins[i].isExist) continue;
    engine::GameObject* pin = PinRefs[i].get();
    if (!pin || !pin->activeInHierarchy()) continue;
    auto* body = pin->GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic() || !body->inSimulation() || body->IsSleeping()) continue;
    // A pin that has dropped into the pit or a gutter has left the deck: it no longer decides
    // anything, however long it rocks there.
    const glm::vec3 at = pin->transform().position();
    if (at.y < Pins[i].loc.y - 1.0f || std::abs(at.x) > deckX || at.z < deckZ - 2.0f * kPinWidth) continue;
    if (glm::length(body->velocity()) > restSpeed || glm::length(body->angularVelocity()) > restSpin) moving = true;
  }
  // A ball (or a split half) still in front of or on the deck may yet hit a pin.
  for (BallScript* ball : engine().scene().FindObjectsOfType<BallScript>()) {
    if (moving) break;
    const glm::vec3 at = ball->transform().position();
    if (at.z > deckZ - 2.0f && at.y > deckY - 1.0f) moving = true;
  }
  if (moving) lastMotionTime_ = now;
}

bool BowlingSetScript::ArePinsAtRest() const {
  return isStartCountingTime && engine().time().time() >= lastMotionTime_ + restTime;
}

bool BowlingSetScript::CountNow() {
  if (!ArePinsAtRest()) return false;
  // A ball still alive in the pit would bring the follow camera back after the result and start
  // another count-down: its life ends with the count.
  for (BallScript* ball : engine().scene().FindObjectsOfType<BallScript>()) ball->EndLife();
  FinishCount(true);
  return true;
}

bool BowlingSetScript::TappedOutsideHud() const {
  engine::Input& in = engine().input();
  if (!in.GetMouseButtonDown(0)) return false;
  const glm::vec2 point = in.mousePosition();
  for (engine::UiRoot* root : engine().scene().FindObjectsOfType<engine::UiRoot>())
    if (root->WidgetAt(point) || root->CoveredAt(point)) return false;
  return true;
}

bool BowlingSetScript::IsRackReady() const {
  if (isNewFrame) return false;
  if (!fromSky || !start_movePinsToDest) return true;
  return engine().time().time() >= start_movePinsToDestTime + MoveTime();
}

void BowlingSetScript::ballCreated() {
  engine::PathFollower* follower = baseFollower();
  if (!follower) return;
  originalBaseLoc.x = 0.0f;
  follower->gameObject().transform().SetPosition(originalBaseLoc);
  follower->Play();
}

void BowlingSetScript::setPinEffect(const engine::TemplateRef& effect) {
  pinEffect = effect;
  for (const auto& ref : PinRefs)
    if (engine::GameObject* pin = ref.get())
      if (auto* script = pin->GetComponent<BowlingPinScript>()) script->createPinEffect(effect);
}

void BowlingSetScript::SetNewPinSkin() {
  PinManager* styles = catalogue();
  if (!styles || styles->count() == 0) return;
  std::vector<int> marks(styles->count(), 0);
  styles->getMarkedSelected(marks);
  for (int i = 0; i < styles->count(); ++i) {
    if (marks[i] == 1) {
      current_mat_idx = i;
      break;
    }
  }
  for (int i = 0; i < 10; ++i)
    if (Pins[i].isExist)
      if (engine::GameObject* pin = PinRefs[i].get()) styles->setPinOpt(pin, current_mat_idx);
  NextMatIdx();
}

void BowlingSetScript::Reduce(int pin_number) {
  if (pin_number < 0 || pin_number >= 10) return;
  // A pin leaves the rack once; a second report must not lower the count again.
  if (!Pins[pin_number].isExist) return;
  Pins[pin_number].isExist = false;
  --Count;
}

void BowlingSetScript::NextMatIdx() {
  PinManager* styles = catalogue();
  const int n = styles ? styles->count() : 0;
  current_mat_idx = n > 0 ? (current_mat_idx + 1) % n : 0;
}

void BowlingSetScript::CreatePins() {
  GetNextPinMat();
  PinManager* styles = catalogue();
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* pin = PinRefs[i].get();
    if (!pin) continue;
    pin->SetName(PinName(i));
    if (auto* script = pin->GetComponent<BowlingPinScript>()) {
      script->bowlingSet = this;
      script->SetPinNumber(i);
      script->SetOriginalPos(Pins[i].loc);
      script->hitCan = ballHit;
    }
    // A scene that lists fewer start positions builds those pins right on their spots.
    const glm::vec3 start = i < static_cast<int>(StartLocs.size()) ? StartLocs[i] : Pins[i].loc;
    pin->transform().SetPosition(start);
    pin->transform().SetLocalRotation(kUpright);
    if (auto* body = pin->GetComponent<engine::Rigidbody>()) {
      body->SetKinematic(true);  // it appears frozen, whatever it was when the last rack was cleared
      if (continuosDetection) body->SetCollisionDetection(engine::CollisionDetection::Continuous);
    }
    Pins[i].isExist = true;
    pin->SetActive(true);
    if (styles && styles->count() > 0) styles->setPinOpt(pin, current_mat_idx);
  }
  Count = 10;
  NextMatIdx();
}

void BowlingSetScript::MovePinsToDest() {
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* pin = PinRefs[i].get();
    if (!pin) continue;
    if (auto* body = pin->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    if (fromSky) {
      engine().tweens().MoveTo(pin, Pins[i].loc, {.time = MoveTime()});
    } else {
      engine().tweens().Stop(pin);  // an earlier glide must not carry it off its spot
      pin->transform().SetPosition(Pins[i].loc);
    }
  }
  if (manager && manager->GetScoreCalc().GetPlayerMode() == ScoreCalc::SingleMode)
    if (BowlingScript* bs = controller()) bs->CanCreateNewBall();
  if (manager && manager->SoundFxOn()) manager->playBallCreateSound();
}

void BowlingSetScript::CheckPins() {
  for (int i = 0; i < 10; ++i) {
    if (!Pins[i].isExist) continue;
    engine::GameObject* pin = PinRefs[i].get();
    if (!pin) continue;
    if (auto* script = pin->GetComponent<BowlingPinScript>()) script->CheckPin(isMovingBase);
  }
}

void BowlingSetScript::GetNextPinMat() {
  PinManager* styles = catalogue();
  const int n = styles ? styles->count() : 0;
  if (n == 0) {
    current_mat_idx = 0;
    return;
  }
  if (current_mat_idx < 0 || current_mat_idx >= n) current_mat_idx = 0;
  std::vector<int> marks(n, 0);
  styles->getMarkedSelected(marks);
  for (int steps = 0; marks[current_mat_idx] != 1 && steps <= n + 1; ++steps) current_mat_idx = (current_mat_idx + 1) % n;
}

void BowlingSetScript::TurnOnTrailer(bool flg) {
  for (const auto& ref : PinRefs) {
    engine::GameObject* pin = ref.get();
    if (!pin) continue;
    // Off, a trail stops growing and fades out behind the settled pin instead of vanishing.
    if (auto* trail = pin->GetComponent<engine::TrailRenderer>()) trail->emitting = flg;
  }
}

void RegisterPinComponents(engine::ComponentRegistry& r) {
  r.Add<BowlingSetScript>("BowlingSetScript")
      .TENPIN_FIELD(BowlingSetScript, fromSky)
      .TENPIN_FIELD(BowlingSetScript, continuosDetection)
      .TENPIN_FIELD(BowlingSetScript, isMovingBase)
      .TENPIN_FIELD(BowlingSetScript, movingBaseObj)
      .TENPIN_FIELD(BowlingSetScript, moveTime)
      .TENPIN_FIELD(BowlingSetScript, ballHit)
      .TENPIN_FIELD(BowlingSetScript, newFrameWait)
      .TENPIN_FIELD(BowlingSetScript, timeCountWaiting)
      .TENPIN_FIELD(BowlingSetScript, restTime)
      .TENPIN_FIELD(BowlingSetScript, StartLocs)
      .TENPIN_FIELD(BowlingSetScript, timeForStableAfterMove)
      .TENPIN_FIELD(BowlingSetScript, quickNewFrameWait)
      .TENPIN_FIELD(BowlingSetScript, quickMoveTime)
      .TENPIN_FIELD(BowlingSetScript, quickTimeForStableAfterMove)
      .TENPIN_FIELD(BowlingSetScript, current_mat_idx)
      .TENPIN_OP(BowlingSetScript, CreateNewFrame)
      .TENPIN_OP(BowlingSetScript, StablisePins)
      .TENPIN_OP(BowlingSetScript, StartCountingTime)
      .TENPIN_OP(BowlingSetScript, ballCreated)
      .TENPIN_OP(BowlingSetScript, SetNewPinSkin);
  r.Add<BowlingPinScript>("BowlingPinScript").TENPIN_FIELD(BowlingPinScript, movedDetected);
}
