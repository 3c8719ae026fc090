#include "engine/render/TextureFiltering.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool HasAnisotropicFiltering(int major, int minor, const std::vector<std::string>& extensions) {
  if (major > 4 || (major == 4 && minor >= 6)) return true;
  return std::any_of(extensions.begin(), extensions.end(), [](const std::string& e) {
    return e == "GL_EXT_texture_filter_anisotropic" || e == "GL_ARB_texture_filter_anisotropic";
  });
}

float AnisotropyFor(float requested, float driverMax) {
  if (!(requested >= 2.0f) || !(driverMax >= 2.0f)) return 1.0f;  // also catches NaN
  return std::min({requested, driverMax, 16.0f});
}

}  // namespace engine
