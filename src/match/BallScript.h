#pragma once
// On every ball, disk and split half: ends the object's life `lifeTime` seconds after its timer
// started (the throw) and tells the match controller the ball is gone.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

class BowlingScript;
class Manager;

class BallScript : public engine::Component {
 public:
  float lifeTime = 3.0f;                    ///< seconds after the timer starts; a ball gets 5, a split half 2
  engine::Ref<BowlingScript> bowlingScript;  ///< set by the controller
  engine::Ref<engine::GameObject> effect;    ///< deactivated when the ball ends; may be none
  float creationTime = 0.0f;
  bool isStart = false;
  Manager* manager = nullptr;

  void Awake() override;
  void Update() override;

  void SetBowlingScript(BowlingScript* script);
  void SetEffect(engine::GameObject* e) { effect = e; }
  engine::GameObject* GetEffect() const { return effect.get(); }
  void StartTimer();
  void StopTimer() { isStart = false; }
  /// Ends a thrown ball's life at once, as its timer would (the pins were counted early).
  void EndLife();
};

/// Registers BallScript, BallTubeScript, HitSurfaceScript, HitMeshColliderScript,
/// MoveLowerFloorScript, CommonPrefab, BallDiskMaterialsScript and DiskObjectsScript.
void RegisterBallComponents(engine::ComponentRegistry& registry);
