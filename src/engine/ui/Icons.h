#pragma once
// The interface's icons, drawn in code: simple white shapes with anti-aliased edges on a clear
// background, for a sprite to tint ("pause", "play", "check", "star", "trophy" ...).

#include <string>
#include <vector>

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

}  // namespace engine
