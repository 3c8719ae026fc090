#pragma once
// Touches, the pointer, device tilt and the back key as the game reads them each frame.

namespace engine {

class Engine;

class Input {
 public:
  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  /// Phase 1 of a frame: turns the events that arrived since the last frame into this frame's state.
  void BeginFrame();

 private:
  Engine* engine_;
};

}  // namespace engine
