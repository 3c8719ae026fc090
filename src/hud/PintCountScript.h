#pragma once
// The banner that pops up how many pins a throw felled, for a throw that was neither a strike nor a
// spare ("0" for a gutter ball).

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "hud/PopUp.h"

namespace engine {
class Label;
}

class PintCountScript : public PopUp {
 public:
  engine::Ref<engine::GameObject> countGroup;  ///< the object that pops up, holding the number's label
  engine::Ref<engine::GameObject> effect;      ///< optional, switched on by OnShow, off once grown
  /// The number's label: the first label on countGroup or below it, taken at start.
  engine::Ref<engine::Label> label;

  void Start() override;

  /// Pops up `pin_fallen` (0-10) in decimal.
  void Show(int pin_fallen);
  /// Control target: switches the effect on and pops up 8.
  void OnShow();
  /// Starts the shrink and switches the effect off.
  void scaleUpToFunc() override;

 protected:
  engine::GameObject* animated() const override { return countGroup.get(); }

 private:
  void TakeLabel();
};
