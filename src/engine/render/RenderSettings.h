#pragma once
// The scene's lighting environment: ambient light without a sky, fog, and how far shadows reach.
// One per scene; a scene without one gets the defaults below.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class RenderSettings : public Component {
 public:
  glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};  ///< linear RGB times intensity, used without a sky
  bool fog = false;                             ///< the scene fades into the distance
  std::string fogMode = "linear";               ///< "linear" (fogStart..fogEnd) or "exponential" (fogDensity)
  glm::vec3 fogColor{0.72f, 0.8f, 0.9f};        ///< without a sky; with one, the sky's horizon
  bool fogFromSky = true;                       ///< take the fog colour from the sky when there is one
  float fogStart = 40.0f;                       ///< units from the camera, linear fog
  float fogEnd = 250.0f;                        ///< units from the camera, linear fog
  float fogDensity = 0.01f;                     ///< per unit, exponential fog
  float shadowDistance = 70.0f;                 ///< units in front of the main camera that get shadows
  int shadowResolution = 2048;                  ///< shadow map pixels a side; 1024..4096
};

}  // namespace engine
