#pragma once
// The match controller as the second HUD and the fireworks see it: every operation of the throw
// cycle they may call, each with a harmless default, so a scene can drive them with any controller
// that implements this interface, or with none. BowlingScript itself does not derive from it; the
// main HUD calls BowlingScript directly.

#include "match/ObjWithButtons.h"

class Manager;

class BaseBowlingScript : public ObjWithButtons {
 public:
  using ObjWithButtons::ButtonPressed;

  // Lighting.
  virtual void TODSunset() {}
  virtual void TODNoon() {}
  virtual void TODNight() {}
  /// Requests the next ball.
  virtual void CanCreateNewBall() {}
  /// Scores the throw that just ended.
  virtual void RefreshResult() {}
  /// Shows the first player's name when the HUD starts.
  virtual void ScoreDisplayReady() {}
  /// The ball in play is gone.
  virtual void BallDestroyed() {}
  /// Fills the score table for the player whose turn it is.
  virtual void FillScoreUI() {}
  /// Refreshes the HUD's pin triangle from the standing pins.
  virtual void FillPinsTriangle() {}
  virtual void UpdateDestCamForceMode() {}
  /// Every player has finished (false by default).
  virtual bool IsAllEnd() { return false; }
  /// Passes the turn or ends the game.
  virtual void PrepareNextPlayer() {}
  /// Returns cameras and HUD to the throwing view after a throw.
  virtual void EndThrow() {}
  virtual void ShowEndGameScreen() {}
  /// What the last throw was (false by default).
  virtual bool isStrike() { return false; }
  virtual bool isSpare() { return false; }
  virtual bool isGutter() { return false; }
  /// Play is paused (false by default).
  virtual bool IsPause() { return false; }
  virtual void Pause(bool /*flg*/) {}
  // The ball and pin catalogue windows opened and closed.
  virtual void BallSelectedOpen() {}
  virtual void BallSelectedClose() {}
  virtual void PinSelectedOpen() {}
  virtual void PinSelectedClose() {}
  /// The tap-to-play control may be shown (true by default).
  virtual bool CanShowContinueButton() { return true; }
  Manager* GetManager() override { return nullptr; }

  void Start() override {}
  void Update() override {}
};
