#pragma once
// A panel, a badge, a button's face: a rounded rectangle of `size` virtual pixels, filled with a
// colour or a procedural texture and framed by an optional border, or one of the code-drawn icons.
//
// Corners are geometry (2 to 6 segments each, more for larger radii) with a one-pixel faded rim, so
// edges stay smooth at any size: a plain panel is 10 triangles, a rounded one 42 to 90, a rounded
// one with a border at most about 210. The triangles are made again only when the sprite moves,
// resizes or changes its look; a large icon is drawn only over the cells of its image that show
// something.

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Widget.h"

namespace engine {

struct TextureSet;

class Sprite : public Widget {
 public:
  float cornerRadius = 0.0f;            ///< virtual pixels, up to half the shorter side; 0 square
  float borderWidth = 0.0f;             ///< virtual pixels drawn inside the edge; 0 none
  glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< sRGB with alpha
  /// A procedural texture by name (the engine's TextureLibrary, "Checker"), stretched over the rectangle and
  /// tinted by `color`; empty for a plain colour.
  std::string texture;
  /// An icon by name (the engine's IconLibrary, "check" ...) drawn over the whole rectangle in `color`,
  /// instead of the rounded rectangle; empty for none.
  std::string icon;

  /// Triangles of the last drawing (for tests and the benchmark).
  size_t lastTriangleCount() const { return lastTriangles_; }

 protected:
  void Draw(UiSink& out) override;
  /// The fill colour before the pressed and disabled looks (a toggle's depends on its state).
  virtual glm::vec4 BaseColor() const { return color; }
  /// Pressables darken while pressed and fade while not interactable.
  virtual bool ShowsPress() const { return false; }

 private:
  std::shared_ptr<const Image> TextureImage();
  std::shared_ptr<const Image> IconImage();
  /// A polygon icon (polygon_, polygonCentre_) as a fan with a faded rim.
  void FillPolygon(const glm::vec4& rect, const glm::mat4& m, float pixel, const glm::vec4& color);
  /// The icon's quad, or for a large icon a quad for each cell of the image that shows something.
  void FillIcon(const glm::vec4& rect, const glm::mat4& m, float pixel, const glm::vec4& color);
  struct DrawKey;
  /// A (rounded, bordered) rectangle: into fill_ what reads the texture when `textured`, into frame_
  /// the rest; a plain one all into fill_.
  void FillShape(const DrawKey& key, int segments, bool textured);

  // Everything the triangles depend on, so unchanged sprites hand over the last ones.
  struct DrawKey {
    glm::mat4 matrix{0.0f};
    glm::vec4 rect{0.0f}, fill{0.0f}, edge{0.0f};
    float pixel = 0.0f, radius = 0.0f, border = 0.0f;
    const Image* image = nullptr;  // the icon or texture in use
    bool operator==(const DrawKey&) const = default;
  };

  std::string textureName_, iconName_;  // what the held images were made for
  std::shared_ptr<const Image> textureImage_, iconImage_;
  size_t lastTriangles_ = 0;
  DrawKey drawn_;
  bool drawnValid_ = false;  // fill_ and frame_ hold the triangles for drawn_
  std::vector<glm::ivec2> iconCells_;  // of iconImage_
  std::string polygonName_;            // the icon polygon_ was looked up for
  bool polygonIcon_ = false;           // that icon is a polygon
  std::vector<glm::vec2> polygon_;     // its outline, in the icon's square
  glm::vec2 polygonCentre_{0.0f};      // its fan centre
  // Kept between frames to spare allocations.
  std::vector<ColorVertex> fill_, frame_;
  std::vector<glm::vec2> outlines_[4];
};

}  // namespace engine
