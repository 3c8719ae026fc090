#pragma once
// The interface's icons, drawn in code: simple white shapes with anti-aliased edges on a clear
// background, for a sprite to tint ("pause", "play", "check", "star", "trophy" ...).

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

/// Pixels of each side of an icon image: enough for a 100-virtual-pixel button on a phone.
inline constexpr int kIconSize = 128;

/// True when `name` is an icon DrawIcon knows.
bool IsIcon(const std::string& name);
/// Every icon name, in a stable order.
std::vector<std::string> IconNames();
/// The icon `name` as `size` x `size` pixels: white, coverage in alpha (RGB stays white so edges
/// filter without a dark rim). An unknown name or a size outside 1..1024 gives an empty image.
Image DrawIcon(const std::string& name, int size = kIconSize);
/// For an icon that is one plain polygon (the "star"): its outline counter-clockwise in the icon's
/// -1..1 square (y up) and a point inside from which every outline point is seen (a fan centre).
/// False for every other icon. A sprite draws such an icon as triangles, which cover only the
/// shape's own pixels.
bool IconPolygon(const std::string& name, std::vector<glm::vec2>& outline, glm::vec2& centre);
/// The cells of a `cells` x `cells` grid over `image` (x, y from the top left; usual 8) in which
/// linear filtering can show anything: the cell, or a texel around it, has some alpha. A big icon
/// drawn only over these leaves out its clear parts, which a software rasteriser would otherwise
/// fill for nothing. Empty for an empty image or `cells` below 1.
std::vector<glm::ivec2> CoveredCells(const Image& image, int cells);

}  // namespace engine
