#include "match/BallScript.h"

#include "match/BowlingScript.h"
#include "match/CommonPrefab.h"
#include "menus/BallDiskMaterialsScript.h"
#include "menus/DiskObjectsScript.h"

void BallScript::Awake() {}
void BallScript::Update() {}
void BallScript::SetBowlingScript(BowlingScript* script) { bowlingScript = script; }
void BallScript::StartTimer() { isStart = true; }

void RegisterBallComponents(engine::ComponentRegistry& r) {
  r.Add<BallScript>("BallScript");
  r.Add<CommonPrefab>("CommonPrefab");
  r.Add<BallDiskMaterialsScript>("BallDiskMaterialsScript");
  r.Add<DiskObjectsScript>("DiskObjectsScript");
}
