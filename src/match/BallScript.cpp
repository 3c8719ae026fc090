#include "match/BallScript.h"

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "match/BallTubeScript.h"
#include "match/BowlingScript.h"
#include "match/CommonPrefab.h"
#include "match/HitMeshColliderScript.h"
#include "match/HitSurfaceScript.h"
#include "match/MoveLowerFloorScript.h"
#include "menus/BallDiskMaterialsScript.h"
#include "menus/DiskObjectsScript.h"

void BallScript::Awake() {
  manager = &Manager::Instance();
  creationTime = engine().time().time();
}

void BallScript::Update() {
  if (!isStart || !(engine().time().time() > creationTime + lifeTime)) return;
  EndLife();
}

void BallScript::EndLife() {
  if (!isStart) return;
  // Once is enough: the object goes at the end of this frame, and the controller must hear it once.
  isStart = false;
  if (BowlingScript* controller = bowlingScript.get()) controller->BallDestroyed();
  if (engine::GameObject* e = effect.get()) e->SetActive(false);
  engine().Destroy(&gameObject());
}

void BallScript::SetBowlingScript(BowlingScript* script) { bowlingScript = script; }

void BallScript::StartTimer() {
  isStart = true;
  creationTime = engine().time().time();
}

void RegisterBallComponents(engine::ComponentRegistry& r) {
  r.Add<BallScript>("BallScript").TENPIN_FIELD(BallScript, lifeTime).TENPIN_FIELD(BallScript, effect);
  r.Add<BallTubeScript>("BallTubeScript")
      .TENPIN_FIELD(BallTubeScript, ball)
      .TENPIN_FIELD(BallTubeScript, mats)
      .TENPIN_FIELD(BallTubeScript, force)
      .TENPIN_FIELD(BallTubeScript, interval)
      .TENPIN_FIELD(BallTubeScript, mat_idx);
  r.Add<HitSurfaceScript>("HitSurfaceScript").TENPIN_FIELD(HitSurfaceScript, effectPrefab);
  r.Add<HitMeshColliderScript>("HitMeshColliderScript").TENPIN_FIELD(HitMeshColliderScript, effectPrefab);
  r.Add<MoveLowerFloorScript>("MoveLowerFloorScript")
      .TENPIN_FIELD(MoveLowerFloorScript, player)
      .TENPIN_FIELD(MoveLowerFloorScript, waitBeforeMove)
      .TENPIN_FIELD(MoveLowerFloorScript, moveTime)
      .TENPIN_FIELD(MoveLowerFloorScript, toLoc)
      .TENPIN_OP(MoveLowerFloorScript, endMove);
  r.Add<CommonPrefab>("CommonPrefab")
      .TENPIN_FIELD(CommonPrefab, splitBallLeft)
      .TENPIN_FIELD(CommonPrefab, splitBallRight)
      .TENPIN_FIELD(CommonPrefab, splitDiskLeft)
      .TENPIN_FIELD(CommonPrefab, splitDiskRight);
  r.Add<BallDiskMaterialsScript>("BallDiskMaterialsScript")
      .TENPIN_FIELD(BallDiskMaterialsScript, matBallOutsideRing)
      .TENPIN_FIELD(BallDiskMaterialsScript, matInsideRing)
      .TENPIN_FIELD(BallDiskMaterialsScript, effect);
  r.Add<DiskObjectsScript>("DiskObjectsScript")
      .TENPIN_FIELD(DiskObjectsScript, outsideRing)
      .TENPIN_FIELD(DiskObjectsScript, insideRing);
}
