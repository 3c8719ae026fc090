#pragma once
// Draws the scene once a frame through its active cameras. Headless runs get the null renderer,
// which draws nothing; windowed and offscreen runs get the OpenGL one (GlRenderer.h).

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class Engine;
class UiDrawList;

/// What the last frame drew, for tests, tools and the diagnostic display.
struct RenderStats {
  int cameras = 0;      ///< cameras that drew
  int drawCalls = 0;    ///< meshes, effects and sky draws
  int triangles = 0;
  int shadowCasters = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws the engine's scene into the frame; the window presents it afterwards.
  virtual void Render(Engine& engine) = 0;
  /// The last frame drawn, as RGBA rows from the top; an error text when there is none.
  virtual std::optional<std::string> ReadPixels(Image& out) = 0;
  /// Waits until the frames handed to the graphics driver are drawn (benchmarks time whole frames).
  virtual void Finish() {}
  /// Smooths the edges of what the world's cameras draw from the next frame on, or stops; the
  /// interface drawn over the world is never smoothed. A renderer that cannot keeps edges hard.
  virtual void SetAntiAliasing(bool on) { (void)on; }
  /// Whether the world's edges are smoothed now (asked for, and the renderer can).
  virtual bool antiAliasing() const { return false; }
  const RenderStats& stats() const { return stats_; }
  /// Triangles in screen pixels (origin at the lower left) drawn over everything else in the next
  /// frames, or nullptr for none: the engine's debug overlay. They are not counted in stats().
  void SetOverlay(const UiDrawList* overlay) { overlay_ = overlay; }

 protected:
  RenderStats stats_;
  const UiDrawList* overlay_ = nullptr;
};

/// Draws nothing: headless runs and tests of game logic.
class NullRenderer : public Renderer {
 public:
  void Render(Engine&) override {}
  std::optional<std::string> ReadPixels(Image&) override { return "the headless renderer draws no pictures"; }
};

}  // namespace engine
