/*
 * Looks the controller up afresh through Utils on each call and keeps no pointer, so a missing
 * controller is handled per call.
 */
#include "effects/BowlingScriptLink.h"

#include "app/Utils.h"
#include "match/BowlingScript.h"

BowlingScript* BowlingScriptLink::Controller() const { return Utils::getBowlingScript(); }

void BowlingScriptLink::ShowEndGameScreen() {
  if (BowlingScript* bs = Controller()) bs->ShowEndGameScreen();
}

Manager* BowlingScriptLink::GetManager() {
  BowlingScript* bs = Controller();
  return bs ? bs->GetManager() : nullptr;
}
