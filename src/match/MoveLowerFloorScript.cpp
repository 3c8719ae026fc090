#include "match/MoveLowerFloorScript.h"

#include "engine/core/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "match/BowlingScript.h"

void MoveLowerFloorScript::Start() {
  engine().tweens().MoveTo(&gameObject(), toLoc,
                           {.time = moveTime, .delay = waitBeforeMove, .easing = engine::Ease::Linear,
                            .onCompleteOp = "endMove"});
}

void MoveLowerFloorScript::endMove() {
  if (BowlingScript* controller = player.get()) controller->SetMoveLowerFloor(true);
}
