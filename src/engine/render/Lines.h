#pragma once
// The line-drawing service: 2D lines in screen pixels over the picture, and 3D point sets (the star
// field) that a drawing camera projects onto a plane at a set distance in front of it. The engine
// holds one (Engine::lines()); sets are known by name.
//
// Geometry is built afresh every frame from the sets as they are, so a change to a set (through the
// pointer Find gives) shows in the next frame without a redraw; Redraw only checks the set again.
// Sets outlive scene loads: whoever makes one removes it when done.
//
// What this is not: a general vector-graphics package. Lines are straight segments with square ends
// and no joins; points are squares (the renderer rounds them with its sprite texture).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
struct Screen;

/// One named set: a 2D polyline in screen pixels, or 3D points drawn on the drawing camera's plane.
struct LineSet {
  enum class Kind { Screen, Points };
  Kind kind = Kind::Screen;
  std::string name;
  bool active = true;                  ///< drawn at all
  float width = 1.0f;                  ///< pixels: a line's width, or the size of a point of weight 1
  glm::vec4 color{1.0f};               ///< linear RGBA of a 2D line
  std::vector<glm::vec2> screenPoints;  ///< Screen: pixels from the lower left, y up
  std::vector<glm::vec3> points;       ///< Points: world positions
  std::vector<glm::vec4> colors;       ///< Points: linear RGBA per point; empty (or short): white
  std::vector<float> widths;           ///< Points: multiplier of `width` per point; empty (or short): 1
};

class Lines {
 public:
  /// The most points a set draws; the rest of a longer set is dropped with a logged warning.
  static constexpr size_t kPointCap = 100000;

  /// Makes (or remakes, keeping its place and pointer) a 2D line through `points` (pixels from the
  /// lower left), `width` pixels wide, usually 1..10.
  LineSet* Make2D(const std::string& name, std::vector<glm::vec2> points, float width, const glm::vec4& color);
  /// Makes (or remakes) a 3D point set: point i is a square of widths[i] * width pixels in colors[i].
  LineSet* MakePoints(const std::string& name, std::vector<glm::vec3> points, std::vector<glm::vec4> colors,
                      std::vector<float> widths, float width);
  /// The set of that name, or nullptr; valid until it is removed or the service cleared.
  LineSet* Find(const std::string& name);
  const LineSet* Find(const std::string& name) const;
  /// False when there is no such set.
  bool Remove(const std::string& name);
  void Clear();
  /// Shows or hides a set; false when there is no such set.
  bool SetActive(const std::string& name, bool active);
  /// Checks a set changed through Find again (the point cap); drawing itself needs no call. False
  /// when there is no such set.
  bool Redraw(const std::string& name);
  int setCount() const { return static_cast<int>(sets_.size()); }

  /// The camera whose view the point sets are drawn in; none draws no point set.
  void SetCamera(Camera* camera);
  Camera* camera() const;
  /// Units in front of the drawing camera at which point sets are drawn; keep it inside the
  /// camera's clip planes (the star field uses the far plane minus 1).
  float planeDistance = 999.0f;

  /// Triangles of every active 2D line, positions in pixels from the lower left (z = 0); uv.x runs
  /// 0..1 along the whole line, uv.y 0..1 across.
  void AppendScreenLines(const Screen& screen, std::vector<ColorVertex>& out) const;
  /// Triangles of every active 3D point set, in world space on the drawing plane of `camera`;
  /// nothing when `camera` is not the drawing camera. uv runs 0..1 across each square.
  void AppendPlanePoints(const Camera& camera, std::vector<ColorVertex>& out) const;

 private:
  LineSet* Place(const std::string& name);
  std::vector<std::unique_ptr<LineSet>> sets_;  // in the order made: later ones draw over earlier
  Ref<Camera> camera_;
};

}  // namespace engine
