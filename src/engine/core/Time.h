#pragma once
// Game time as components read it. The engine advances it once per frame; headless runs use a
// virtual clock (a fixed 1/60 s frame, no sleeping), so they run as fast as the processor allows.

namespace engine {

class Time {
 public:
  /// Scaled game time at the start of the frame, seconds.
  float time() const { return static_cast<float>(time_); }
  /// Scaled duration of this frame, seconds; inside FixedUpdate it reads fixedDeltaTime.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
  /// Unscaled duration of this frame, seconds.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// The physics step, seconds: fixed at 0.02.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// Scaled time of the fixed steps run so far, seconds.
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  /// Unscaled seconds since start-up (virtual in headless runs).
  float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
  /// time() and realtimeSinceStartup() at full precision, seconds: a float loses whole
  /// microseconds after a few minutes, which due times and long sums cannot afford.
  double preciseTime() const { return time_; }
  double preciseRealtime() const { return realtime_; }
  /// 1 is normal speed, 0 stops game time (fixed steps, scaled timers, tweens).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  /// Frames begun so far; the first frame is 1.
  long frameCount() const { return frameCount_; }
  bool virtualClock() const { return virtual_; }

 private:
  friend class Engine;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double realtime_ = 0.0;
  double accumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  long frameCount_ = 0;
  bool virtual_ = true;
  bool inFixedStep_ = false;
};

}  // namespace engine
