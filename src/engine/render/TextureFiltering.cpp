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

bool IsSoftwareRasteriser(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

SlantFilter SlantFilterFor(float requested, float driverMax, bool costly) {
  if (!(requested >= 2.0f)) return {};  // also catches NaN
  const float wanted = std::min(requested, 16.0f);
  if (driverMax >= 2.0f && !costly) return {std::min(wanted, driverMax), 0.0f};
  return {1.0f, -0.5f};
}

}  // namespace engine
