#pragma once
// The screen as the game sees it: size in pixels, the safe area (pixels, origin at the lower left)
// and orientation. Headless runs report a 540 x 960 portrait screen.

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

enum class Orientation { Portrait, Landscape };

struct Screen {
  int width = 540;   ///< pixels
  int height = 960;  ///< pixels
  Rect safeArea{0, 0, 540, 960};
  float dpi = 96.0f;
  Orientation orientation() const { return width > height ? Orientation::Landscape : Orientation::Portrait; }
  /// Resizes and makes the whole screen safe (desktop windows have no notch).
  void Resize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

}  // namespace engine
