#pragma once
// The interface's icons, drawn in code: simple white shapes with anti-aliased edges on a clear
// background, for a sprite to tint. Each engine has one library of them by name; the game registers
// its own as distance functions built from IconShapes.h. The engine itself knows only a "check" mark.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

/// Pixels of each side of an icon image: enough for a 100-virtual-pixel button on a phone.
inline constexpr int kIconSize = 128;

class IconLibrary {
 public:
  /// A signed distance over the icon's square -1..1 with y up, negative inside.
  using Distance = std::function<float(glm::vec2)>;

  /// A new library knows the engine's own icons.
  IconLibrary();

  /// Adds the icon `name` drawn from `distance`; a name registered again takes the new shape.
  void Register(const std::string& name, Distance distance);
  /// Adds an icon that is one plain polygon: its outline counter-clockwise in the icon's square and
  /// a point inside from which every outline point is seen (a fan centre). A sprite draws such an
  /// icon as triangles, which cover only the shape's own pixels; its image is drawn from the outline.
  void RegisterPolygon(const std::string& name, std::vector<glm::vec2> outline, glm::vec2 centre);

  /// True when `name` is an icon the library can draw.
  bool Knows(const std::string& name) const;
  /// Every icon name, in the order they were registered.
  std::vector<std::string> Names() const { return order_; }
  /// The icon `name` as `size` x `size` pixels: white, coverage in alpha (RGB stays white so edges
  /// filter without a dark rim). An unknown name or a size outside 1..1024 gives an empty image.
  Image Draw(const std::string& name, int size = kIconSize) const;
  /// For a polygon icon: its outline and fan centre. False for every other icon.
  bool Polygon(const std::string& name, std::vector<glm::vec2>& outline, glm::vec2& centre) const;

 private:
  struct Shape {
    Distance distance;
    std::vector<glm::vec2> outline;  // empty unless a polygon icon
    glm::vec2 centre{0.0f};
  };
  void Add(const std::string& name, Shape shape);

  std::vector<std::string> order_;
  std::map<std::string, Shape> shapes_;
};

/// The cells of a `cells` x `cells` grid over `image` (x, y from the top left; usual 8) in which
/// linear filtering can show anything: the cell, or a texel around it, has some alpha. A big icon
/// drawn only over these leaves out its clear parts, which a software rasteriser would otherwise
/// fill for nothing. Empty for an empty image or `cells` below 1.
std::vector<glm::ivec2> CoveredCells(const Image& image, int cells);

}  // namespace engine
