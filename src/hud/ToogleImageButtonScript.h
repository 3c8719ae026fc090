#pragma once
// A button that shows one of two images: the pause button's pause and play icons, the sun and moon
// of the noon/sunset control. It holds no state of its own; the HUD says which image shows.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
}

class ToogleImageButtonScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> image1;  ///< the first face: the pause icon, the sun
  engine::Ref<engine::GameObject> image2;  ///< the second face: the play icon, the moon

  /// Shows image1 and hides image2; a missing image is skipped.
  void showImageOne();
  /// Shows image2 and hides image1; a missing image is skipped.
  void showImageTwo();
};

/// Registers ToogleImageButtonScript with its two image fields.
void RegisterToogleImageButtonScript(engine::ComponentRegistry& registry);
