#pragma once
// Sharper textures on surfaces seen at a slant (a long floor running away from the camera), which
// plain mipmapping blurs: it picks its level by the steepest direction of a pixel's footprint.
// Anisotropic filtering takes more texels along the slant instead: optional in OpenGL 3.3 (an
// extension), core from 4.6, and costly on a software rasteriser, which runs its general sampling
// path for every pixel of the surface. Where it is missing or costly, a slanted surface gets a
// milder, nearly free sharpening instead: its level of detail biased towards the finer levels.

#include <string>
#include <vector>

namespace engine {

/// Whether a context of version `major`.`minor` with `extensions` filters anisotropically.
bool HasAnisotropicFiltering(int major, int minor, const std::vector<std::string>& extensions);

/// Whether `renderer` (GL_RENDERER) names a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader).
bool IsSoftwareRasteriser(const std::string& renderer);

/// How a draw asking for `requested` anisotropy samples its textures.
struct SlantFilter {
  float anisotropy = 1.0f;  ///< the sampler's largest anisotropy; 1 is plain filtering
  float lodBias = 0.0f;     ///< levels of detail added (negative: finer, sharper, a little more shimmer)
  bool operator==(const SlantFilter& o) const { return anisotropy == o.anisotropy && lodBias == o.lodBias; }
};

/// The filter for a request of `requested` (1 or less, or not a number: none) on a driver whose
/// largest anisotropy is `driverMax` (1 or less: it has none): real anisotropy up to the driver's
/// largest and 16; without it, or on a software rasteriser (`costly`), a bias of half a level (more
/// would cost a software rasteriser dearly in memory traffic, and shimmer).
SlantFilter SlantFilterFor(float requested, float driverMax, bool costly);

}  // namespace engine
