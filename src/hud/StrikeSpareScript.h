#pragma once
// The strike or the spare banner (the HUD has one of each): a drawn graphic that pops up, and an
// effect object (sparks) switched on half a second in and off again once the graphic has shrunk.
//
// With the default times, counted from OnShow: the graphic grows during the first second, the
// effect starts at 0.5 s, the graphic holds until 2 s and shrinks until 3 s, where the effect goes
// off; a late endEffect at 4 s switches it off again. The two effect calls share one timer, so a
// second OnShow within half a second starts the effect once, half a second after the second call.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"
#include "hud/PopUp.h"

class StrikeSpareScript : public PopUp {
 public:
  engine::Ref<engine::GameObject> graphic;  ///< the picture that pops up
  engine::Ref<engine::GameObject> effect;   ///< optional: on while the banner shows
  float effectTime = 3.0f;                  ///< seconds from the end of the grow to endEffect
  engine::TimerHandle m_Timer;              ///< startEffect, then endEffect

  /// Pops up the graphic and starts the effect 0.5 s later.
  void OnShow();
  /// The pop-up alone, without the effect.
  void Show();
  /// Switches the effect on.
  void startEffect();
  /// Switches the effect off.
  void endEffect();
  /// Starts the shrink and schedules endEffect after `effectTime`.
  void scaleUpToFunc() override;
  /// Switches the effect off as the graphic comes to rest.
  void scaleDownToFunc() override;

 protected:
  engine::GameObject* animated() const override { return graphic.get(); }

 private:
  void SetEffect(bool on);
};
