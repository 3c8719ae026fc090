#pragma once
// The rack: the ten pins at the end of the lane (direct children named "pin_1" ... "pin_10") and the
// timing around them. It builds a fresh rack for every new frame, freezes and releases the pins,
// runs the count-down after a throw (cut short by a tap, or by the quick count setting, once nothing
// on the deck moves), asks every standing pin whether it fell, reports the result to the match
// controller and sets the standing pins upright for the second ball. After a count that came early
// the new rack comes in faster (the quick* fields beside their defaults).

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"

namespace engine {
class PathFollower;
}

class BowlingScript;
class Manager;
class PinManager;

class BowlingSetScript : public engine::Component {
 public:
  /// A pin's spot and whether it stands in the current rack.
  struct pin_struct {
    glm::vec3 loc{0.0f};
    bool isExist = false;
  };

  // Scene data and state, in the game's order.
  int Count = 10;                          ///< pins still standing in the current rack
  PinManager* pinManager = nullptr;        ///< taken at creation (a scene singleton)
  bool fromSky = true;                     ///< new pins glide onto their spots; false: put there at once
  BowlingScript* bowlingScript = nullptr;  ///< the controller, found by its tag at creation
  engine::TemplateRef pinEffect;           ///< the ball style's effect last handed to the pins
  bool continuosDetection = false;         ///< pins use continuous collision detection
  bool isMovingBase = false;               ///< the rack stands on a moving base
  engine::Ref<engine::GameObject> movingBaseObj;  ///< the moving base; carries a PathFollower
  float moveTime = 2.0f;                   ///< seconds a new rack takes onto its spots
  std::string ballHit;                     ///< the clatter clip handed to every pin
  float newFrameWait = 2.0f;               ///< seconds from clearing the rack to building the new one
  float timeCountWaiting = 6.0f;           ///< seconds from the (last) start of counting to the result
  bool isStartCountingTime = false;
  float startCountingTime = 0.0f;
  bool isNewFrame = false;
  float startNewSetTime = 0.0f;
  std::array<engine::Ref<engine::GameObject>, 10> PinRefs{};
  std::array<pin_struct, 10> Pins{};
  std::vector<glm::vec3> StartLocs;        ///< start position of each new pin (ten entries)
  int current_mat_idx = 0;
  bool start_movePinsToDest = false;
  float start_movePinsToDestTime = 0.0f;
  float timeForStableAfterMove = 1.0f;     ///< settling allowance after a rack move, seconds
  glm::vec3 originalBaseLoc{0.0f};
  Manager* manager = nullptr;
  /// Seconds every pin must lie still (or be off the deck) before the count may come early.
  float restTime = 0.5f;
  float restSpeed = 0.1f;  ///< units/s below which a pin counts as still
  float restSpin = 0.3f;   ///< rad/s below which a pin counts as still
  // After an early count (a tap, or the quick count setting) the player wants the next ball: the
  // new rack is still seen swept away, built and gliding onto its spots, only faster. A count that
  // waited out the count-down keeps the times above.
  float quickNewFrameWait = 0.6f;            ///< seconds from clearing the rack to building the new one
  float quickMoveTime = 0.9f;                ///< seconds a new rack takes onto its spots
  float quickTimeForStableAfterMove = 0.5f;  ///< settling allowance after that move, seconds

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Clears the rack and schedules a new one `newFrameWait` seconds later.
  void CreateNewFrame();
  /// Puts the standing pins back upright on their spots.
  void StablisePins();
  /// Freezes (true) or releases (false) the standing pins.
  void stopStartPhysics(bool isStop);
  /// Starts, or restarts, the count-down.
  void StartCountingTime();
  /// pins[i] = 1 when pin i + 1 stands, else 0 (ten entries).
  void GetPinsExist(int* pins) const;
  /// The spot of pin number `pin` (1 to 10).
  glm::vec3 getPinLoc(int pin) const;
  /// True once the rack stands on its spots: no new rack waiting to be built, none still gliding in.
  bool IsRackReady() const;
  /// The count-down runs, every ball has left the deck and every standing pin has been still (or off
  /// the deck) for `restTime`: the pins may be counted now rather than at the count-down's end.
  bool ArePinsAtRest() const;
  /// Counts the pins at once when they are at rest; returns whether it counted.
  bool CountNow();
  /// The last count came early, or the quick count setting was on at it: the quick waits are in
  /// force (here and in the controller and HUD) until the next count.
  bool QuickWaits() const { return quickWaits_; }
  /// The waits of the rack in force: the defaults, or the quick ones after an early count.
  float NewFrameWait() const { return quickWaits_ ? quickNewFrameWait : newFrameWait; }
  float MoveTime() const { return quickWaits_ ? quickMoveTime : moveTime; }
  float TimeForStableAfterMove() const { return quickWaits_ ? quickTimeForStableAfterMove : timeForStableAfterMove; }
  /// A ball has been placed: restarts the moving base.
  void ballCreated();
  /// Hands a ball style's effect to every pin (none removes them).
  void setPinEffect(const engine::TemplateRef& effect);
  /// Dresses the standing pins with the newly selected pin style.
  void SetNewPinSkin();
  /// Pin `pin_number` (0-based) fell: it leaves the rack.
  void Reduce(int pin_number);

 private:
  void CreatePins();
  void MovePinsToDest();
  void CheckPins();
  /// Tests the pins, freezes the rack and reports the result; `early` when it did not wait out the
  /// count-down.
  void FinishCount(bool early);
  /// Follows the pins and balls while the count-down runs: when did anything last move.
  void TrackRest(float now);
  /// A press on the screen this frame that no HUD widget takes.
  bool TappedOutsideHud() const;
  void GetNextPinMat();
  void TurnOnTrailer(bool flg);
  /// Advances current_mat_idx by one, wrapping at the catalogue's size.
  void NextMatIdx();
  /// The controller while it lives (refreshes bowlingScript), else nullptr.
  BowlingScript* controller();
  /// The pin catalogue while it lives (refreshes pinManager), else nullptr.
  PinManager* catalogue();
  /// The moving base's path follower, when the rack stands on one.
  engine::PathFollower* baseFollower() const;

  engine::Ref<BowlingScript> bowlingScriptRef_;
  engine::Ref<PinManager> pinManagerRef_;
  float lastMotionTime_ = 0.0f;  ///< game time something on the deck last moved in this count-down
  bool quickWaits_ = false;      ///< see QuickWaits()
};

/// Registers BowlingSetScript and BowlingPinScript.
void RegisterPinComponents(engine::ComponentRegistry& registry);
