#pragma once
// The frame-time overlay: F3 on any scene shows, in the top left corner over everything, where the
// last frame's time went (frame interval and its mean, update, physics, render, present) and what
// it drew. It is not part of the scene: no object, no widget, so it takes no presses and a scene's
// search never finds it. Hidden, it costs one key lookup a frame and draws nothing.

#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Engine;

class DebugOverlay {
 public:
  static constexpr Key kToggleKey = Key::F3;
  /// Seconds between refreshes of the figures shown: steadier to read than every frame.
  static constexpr double kRefreshSeconds = 0.25;
  /// Line height in pixels on a screen 540 pixels across (or less); larger screens scale it.
  static constexpr float kLinePixels = 15.0f;

  explicit DebugOverlay(Engine& engine);

  /// Once a frame before the render: F3 shows or hides it; while shown, the figures are brought up
  /// to date every kRefreshSeconds of real time (of the virtual clock headless).
  void Update();
  bool visible() const { return visible_; }
  void SetVisible(bool on);

  /// Triangles in screen pixels (origin at the lower left) for the renderer, or nullptr when hidden.
  const UiDrawList* drawList() const { return visible_ ? &list_ : nullptr; }
  /// The text shown, a line for each figure ("draws 12"), for tests and logs.
  const std::string& text() const { return text_; }
  /// The dark box behind the text, in screen pixels (y up).
  const Rect& box() const { return box_; }

 private:
  void Rebuild();

  Engine& engine_;
  bool visible_ = false;
  bool stale_ = true;
  double builtAt_ = 0.0;
  int builtWidth_ = 0, builtHeight_ = 0;
  std::string labels_, values_, text_;
  std::vector<ColorVertex> glyphs_;
  Rect box_;
  UiDrawList list_;
};

}  // namespace engine
