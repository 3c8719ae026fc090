#pragma once
// The line-drawing service: 2D lines in screen pixels over the picture, and 3D point sets (the star
// field) that a drawing camera projects onto a plane at a set distance in front of it. (Stub: the
// effects work fills it in; the renderer relies only on the two Append functions.)

#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
struct Screen;

class Lines {
 public:
  /// Triangles of every active 2D line, positions in pixels from the lower left (z = 0).
  void AppendScreenLines(const Screen& screen, std::vector<ColorVertex>& out) const;
  /// Triangles of every active 3D point set, in world space on the drawing plane of `camera`;
  /// nothing when `camera` is not the drawing camera.
  void AppendPlanePoints(const Camera& camera, std::vector<ColorVertex>& out) const;
};

}  // namespace engine
