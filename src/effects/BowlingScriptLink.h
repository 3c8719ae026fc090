#pragma once
// The scene's match controller behind the BaseBowlingScript interface, for the show's generator:
// BowlingScript does not derive from that interface, so a scene places this beside the generator
// and points the generator's `bowlingScript` at it. It forwards the end-of-game screen and the
// Manager to the controller found by its tag; without a controller both do nothing.

#include "match/BaseBowlingScript.h"

class BowlingScript;

class BowlingScriptLink : public BaseBowlingScript {
 public:
  void ShowEndGameScreen() override;
  Manager* GetManager() override;

 private:
  BowlingScript* Controller() const;
};
