#pragma once
// One entry of the alley material picker: a toggle that names a material, with a label showing the
// material's name in the player's language and, when it has one, a small swatch of its texture.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
class Sprite;
class Toggle;
}  // namespace engine

class AlleyMatItem : public engine::Component {
 public:
  std::string m_name;                   ///< the material's name (scene data), also its localisation key
  engine::Ref<engine::Toggle> m_toggle;  ///< the entry's own toggle, found at creation
  engine::Ref<engine::Label> m_label;    ///< the entry's child label, found at creation

  void Awake() override;
  void Start() override;

  /// The toggle is on.
  bool isSelected() const;
  /// Turns the toggle on (the rest of its group off) without calling its handlers: showing a
  /// choice is not making one.
  void setSelected();
  /// The toggle's change handler: a choice made on this entry is applied by the picker above it.
  void OnToggleChanged();

 private:
  engine::Toggle* toggle();
};
