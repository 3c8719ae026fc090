#pragma once
// A directional light (the sun of a scene without a sky, or a lamp over an indoor hall). It shines
// along its transform's +z. A scene with an active Sky is lit by the sky instead.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.92f};  ///< linear RGB
  float intensity = 1.0f;               ///< multiplies the colour; usually 0.5..1.5
  bool shadows = true;                  ///< casts shadows from the renderers that cast them
  float shadowStrength = 0.8f;          ///< 0 (none) .. 1 (full)
};

}  // namespace engine
