#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context, portrait 540 x 960 by default,
// resizable, high-density aware, F11 for fullscreen. On SDL's offscreen driver it has no window on
// any screen and still renders, which is how screenshots are made on machines without a display.
//
// What this is not: the renderer. It owns the context and the event loop; the renderer draws into it.

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class Engine;

/// Largest width or height a window may ask for, in pixels: a 4096 x 4096 frame already takes half a
/// gigabyte with Mesa's software renderer, and twice the side takes four times that.
constexpr int kMaxWindowSide = 4096;

struct WindowOptions {
  int width = 540;        ///< points (pixels on a normal display)
  int height = 960;
  bool offscreen = false; ///< SDL's offscreen driver: renders without a display
  bool vsync = false;     ///< ask the display to hold each frame to its refresh (when it can)
  /// The renderer may smooth the world's edges (false: never, whatever the game asks for later).
  bool antiAliasing = true;
  std::string title = "tenpin";
};

class Window {
 public:
  /// Opens the window and its context; nullptr and an error text when it cannot.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Hands this frame's SDL events to the engine: input, resizes (the engine's screen follows the
  /// drawable size), F11 and closing the window (which quits).
  void PollEvents(Engine& engine);
  /// Shows the frame drawn since the last call.
  void Present();
  void ToggleFullscreen();
  /// Turns waiting for the display's refresh on or off; false when it was asked for and the display
  /// refuses it.
  bool SetVsync(bool on);
  /// Whether presenting waits for the display's refresh (as far as the driver says).
  bool vsync() const { return vsync_; }
  /// The display's refresh rate in hertz, 0 when it does not say.
  int refreshRate() const;

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  /// Drawable pixels per window point (2 on a high-density display).
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  bool offscreen() const { return offscreen_; }

 private:
  Window() = default;
  void ReadSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  float pixelsPerPoint_ = 1.0f;
};

}  // namespace engine
