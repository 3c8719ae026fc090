#pragma once
// How a run on the real clock keeps its pace: the display's vsync when it has one, else a limiter
// that sleeps out the rest of each frame, or no pace at all. Runs on the virtual clock are never
// paced. The pacer only decides; the engine measures the times and sleeps.

#include <string>

namespace engine {

/// EngineConfig::fps and FramePacer's choice: vsync where the display has it, else this limit.
constexpr int kFpsAuto = -1;
/// The limit a display without vsync gets, and the highest one that may be asked for.
constexpr int kFallbackFps = 60;
constexpr int kMaxFps = 1000;

class FramePacer {
 public:
  enum class Mode { Vsync, Limit, Uncapped };

  /// `fps`: kFpsAuto, 0 (uncapped) or a limit of 1 to kMaxFps frames a second. `vsync` says whether
  /// the window's context took a swap interval of 1; `refreshHz` is the display's rate (0: unknown).
  FramePacer(int fps, bool vsync, double refreshHz);

  /// Whether the window should ask for vsync: only when the choice is left to the display.
  static bool WantsVsync(int fps) { return fps == kFpsAuto; }

  /// After the frame begun at `frameStart` was presented, at `now` (seconds on one steady clock):
  /// how long to sleep before the next frame begins.
  double SleepAfter(double frameStart, double now);

  Mode mode() const { return mode_; }
  /// Frames a second of the limiter (0 when it does not limit).
  int limit() const { return mode_ == Mode::Limit ? limit_ : 0; }
  /// One line for the log: how the frames are paced.
  std::string Describe() const;

  /// Frames in a row clearly shorter than the display's refresh that show vsync is not waiting:
  /// a display that accepts a swap interval and never waits (Xvfb) then gets the limiter.
  static constexpr int kShortFramesForNoVsync = 8;

 private:
  Mode mode_;
  int limit_ = kFallbackFps;
  double refreshPeriod_;
  double lastStart_ = -1.0;
  int shortInARow_ = 0;
};

}  // namespace engine
