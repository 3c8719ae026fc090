#pragma once
// Anisotropic texture filtering: whether a driver has it and how much of it a draw gets. A surface
// seen at a slant (a long floor running away from the camera) blurs under plain mipmapping, which
// picks its level by the steepest direction; anisotropic filtering takes more texels along the slant
// instead. Optional in OpenGL 3.3 (an extension), core from 4.6; without it draws filter as before.

#include <string>
#include <vector>

namespace engine {

/// Whether a context of version `major`.`minor` with `extensions` filters anisotropically.
bool HasAnisotropicFiltering(int major, int minor, const std::vector<std::string>& extensions);

/// The anisotropy a draw that asks for `requested` gets from a driver whose largest is `driverMax`:
/// 1 (plain filtering) when either is below 2 or not a number, else the request capped at the
/// driver's largest (and at 16, beyond which a software rasteriser pays much for little).
float AnisotropyFor(float requested, float driverMax);

}  // namespace engine
