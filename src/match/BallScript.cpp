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
  r.Add<BallScript>("BallScript").Field("lifeTime", &BallScript::lifeTime).Field("effect", &BallScript::effect);
  r.Add<BallTubeScript>("BallTubeScript")
      .Field("ball", &BallTubeScript::ball)
      .Field("mats", &BallTubeScript::mats)
      .Field("force", &BallTubeScript::force)
      .Field("interval", &BallTubeScript::interval)
      .Field("mat_idx", &BallTubeScript::mat_idx);
  r.Add<HitSurfaceScript>("HitSurfaceScript").Field("effectPrefab", &HitSurfaceScript::effectPrefab);
  r.Add<HitMeshColliderScript>("HitMeshColliderScript").Field("effectPrefab", &HitMeshColliderScript::effectPrefab);
  r.Add<MoveLowerFloorScript>("MoveLowerFloorScript")
      .Field("player", &MoveLowerFloorScript::player)
      .Field("waitBeforeMove", &MoveLowerFloorScript::waitBeforeMove)
      .Field("moveTime", &MoveLowerFloorScript::moveTime)
      .Field("toLoc", &MoveLowerFloorScript::toLoc)
      .Op("endMove", &MoveLowerFloorScript::endMove);
  r.Add<CommonPrefab>("CommonPrefab")
      .Field("splitBallLeft", &CommonPrefab::splitBallLeft)
      .Field("splitBallRight", &CommonPrefab::splitBallRight)
      .Field("splitDiskLeft", &CommonPrefab::splitDiskLeft)
      .Field("splitDiskRight", &CommonPrefab::splitDiskRight);
  r.Add<BallDiskMaterialsScript>("BallDiskMaterialsScript")
      .Field("matBallOutsideRing", &BallDiskMaterialsScript::matBallOutsideRing)
      .Field("matInsideRing", &BallDiskMaterialsScript::matInsideRing)
      .Field("effect", &BallDiskMaterialsScript::effect);
  r.Add<DiskObjectsScript>("DiskObjectsScript")
      .Field("outsideRing", &DiskObjectsScript::outsideRing)
      .Field("insideRing", &DiskObjectsScript::insideRing);
}
