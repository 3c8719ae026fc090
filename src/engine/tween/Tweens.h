#pragma once
// Running tweens: moves, paths and scales of scene objects over time, with easing and a completion
// call. Advanced once per frame in the timer phase, on scaled game time.

namespace engine {

class Engine;

class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  /// Advances every tween by the frame's scaled time and runs the completions that are due.
  void Advance();

 private:
  Engine* engine_;
};

}  // namespace engine
