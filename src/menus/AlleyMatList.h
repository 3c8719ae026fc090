#pragma once
// The alley material picker of the pause menu's alley window: a scrolling list of toggles, one per
// material of the location. Opening the window shows and centres the location's material; turning
// an entry on dresses the alley with it; the reset control goes back to the location's default.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CenterOnChild;
}

class AlleyMatItem;

class AlleyMatList : public engine::Component {
 public:
  std::vector<engine::Ref<AlleyMatItem>> m_items;    ///< every entry below, in hierarchy order (found at creation)
  engine::Ref<engine::CenterOnChild> m_centerOnChild;  ///< the scroller that centres the chosen entry

  void Awake() override;

  /// Called each time the alley window opens: selects and centres the active location's material.
  void setupDetail();
  /// Turns on and centres the first entry named `matName`; nothing when no entry is.
  void setSelected(const std::string& matName);
  /// Back to the location's default, shown in the picker.
  void resetCurrentScene();
  /// Applies the entry that is on, if any.
  void changeAlleyMat();
};
