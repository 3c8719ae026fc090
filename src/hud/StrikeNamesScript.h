#pragma once
// The banner that pops up the name of a strike run ("Double", "Turkey", "Excellent"), shown as the
// score calculator gives it. It holds longer than the other banners, so the name can be read.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "hud/PopUp.h"

namespace engine {
class Label;
}

class StrikeNamesScript : public PopUp {
 public:
  StrikeNamesScript() { delayTime = 2.5f; }

  engine::Ref<engine::GameObject> countGroup;  ///< the object that pops up, holding the name's label
  /// The name's label: the first label on countGroup or below it, taken at start.
  engine::Ref<engine::Label> label;

  void Start() override;

  /// Pops up `name` as it is.
  void Show(const std::string& name);
  /// Control target: pops up "Excellent!".
  void OnStrikeNames();

 protected:
  engine::GameObject* animated() const override { return countGroup.get(); }

 private:
  void TakeLabel();
};
