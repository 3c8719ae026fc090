#pragma once
// One pin of the rack: decides after a throw whether it has fallen (and then leaves the rack),
// plays its clatter on contact and carries the ball style's effect as its first child.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/data/Template.h"

class BowlingSetScript;
class Manager;

class BowlingPinScript : public engine::Component {
 public:
  glm::vec3 movedDetected{0.5f, 0.5f, 0.5f};  ///< per-axis distance beyond which the pin counts as moved, units
  glm::vec3 originalPos{0.0f};                ///< the pin's spot
  BowlingSetScript* bowlingSet = nullptr;     ///< set by the rack
  std::string hitCan;                         ///< the clatter clip, set by the rack
  int pin_number = 0;                         ///< 0-based index in the rack
  Manager* manager = nullptr;                 ///< looked up on the first contact

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void SetPinNumber(int num) { pin_number = num; }
  void SetOriginalPos(const glm::vec3& pos) { originalPos = pos; }
  /// Freezes the pin and runs the fall test; a fallen pin leaves the rack and is deactivated.
  void CheckPin(bool hasMovingBase);
  /// Replaces the pin's effect with a copy of `effect` (none: only removes).
  void createPinEffect(const engine::TemplateRef& effect);
  void setEffectActive(bool flag);

 private:
  void removePinEffect();
  bool hasMoved();
  bool hasMovedWithMovingBase();
};
