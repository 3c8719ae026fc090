#pragma once
// The animation every throw-result banner shares: the banner's object grows to `scaleToSize`,
// holds for `delayTime`, then shrinks back to `scaleDownSize`, where it rests (still in the scene,
// just too small to see) until the next pop-up. A new pop-up starts from whatever size the object
// has at that moment, so a banner shown again mid-animation grows on from where it is.
//
// This is the shared base of PintCountScript, StrikeSpareScript, StrikeNamesScript and
// FramePromptScript; it is not a banner by itself (it registers as no component type).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PopUp : public engine::Component {
 public:
  float scaleToTime = 1.0f;             ///< seconds to grow, and again to shrink; usually 0.3..1
  float delayTime = 1.0f;               ///< seconds held at full size before the shrink; usually 1..3
  glm::vec3 scaleToSize{1.0f};          ///< the popped size (local scale)
  glm::vec3 scaleDownSize{0.0f};        ///< the resting size (local scale), usually close to 0
  /// The grow, the hold and the shrink run this many times faster (1: the times above). The HUD
  /// hurries the result banners along when the player has counted early and the next ball comes soon.
  float pace = 1.0f;

  /// Completion of the grow: starts the shrink (after `delayTime`).
  virtual void scaleUpToFunc();
  /// Completion of the shrink: nothing unless a banner has something to switch off.
  virtual void scaleDownToFunc() {}
  /// The banner is up: from its pop-up until it has shrunk back to rest.
  bool IsShowing() const { return showing_; }

 protected:
  /// The object that grows and shrinks; none (a scene that forgot it) means no animation.
  virtual engine::GameObject* animated() const = 0;
  /// Grows the animated object to `scaleToSize` over `scaleToTime`; scaleUpToFunc follows.
  void Grow();
  /// Shrinks it to `scaleDownSize` over `scaleToTime` after `delayTime`; scaleDownToFunc follows.
  void Shrink();
  /// `pace`, or 1 when it is no usable speed-up (zero, negative, not a number).
  float Pace() const;

 private:
  bool showing_ = false;
};
