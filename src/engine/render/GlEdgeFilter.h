#pragma once
// Smoothed outlines that a software rasteriser can afford: after the world is drawn, the pixels of
// a few screen rectangles (the renderer's choice: around the moving things) are copied aside, and one
// pass writes them back with each pixel on a hard edge blended with the pixels along the edge (an
// edge filter of the FXAA kind); pixels off an edge stay as they are. Multisampling smooths every
// edge, and so does this filter over the whole frame, but either costs Mesa's software rasteriser
// far more than a frame can afford (a quarter to three times the frame).

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/GlCommon.h"

namespace engine::gl {

/// A rectangle of the target in pixels: x, y (from the lower left), width, height.
using PixelRect = glm::ivec4;

/// Joins rectangles into their bounding rectangle wherever that covers no more pixels than the two
/// do together, until no two can be joined: the same pixels in fewer, larger rectangles (those that
/// are left may still overlap a little).
void MergeRects(std::vector<PixelRect>& rects);

class EdgeFilter {
 public:
  EdgeFilter() = default;
  EdgeFilter(const EdgeFilter&) = delete;
  EdgeFilter& operator=(const EdgeFilter&) = delete;
  ~EdgeFilter();

  /// Builds the pass's program; false with the driver's message in `error`.
  bool Build(std::string& error);
  /// Filters the edges inside `rects` of `target` (0: the window), a frame of `w` x `h` pixels, in
  /// place, and leaves `target` bound (where rectangles overlap, the pixels are filtered twice alike:
  /// every rectangle reads the frame as it was before). False when the
  /// driver cannot make the copy's frame (nothing is changed then).
  bool Apply(GLuint target, int w, int h, const std::vector<PixelRect>& rects);
  /// Lets go of the copy's frame (a few megabytes at a large window's size); the program stays.
  void Release();

 private:
  Program program_;
  OffscreenTarget copy_;
  GLuint vao_ = 0;
};

}  // namespace engine::gl
