/*
 * Turns a requested frame rate and the vsync answer into a pacing mode, then each frame's times
 * into seconds to sleep. The constructor settles the mode; SleepAfter may later move it from Vsync
 * to Limit, never back, and the call that does so already returns the limiter's sleep.
 */
#include "engine/core/FramePacer.h"

#include "engine/core/Log.h"

namespace engine {

FramePacer::FramePacer(int fps, bool vsync, double refreshHz)
    : refreshPeriod_(1.0 / (refreshHz > 1.0 ? refreshHz : static_cast<double>(kFallbackFps))) {
  if (fps == 0) {
    mode_ = Mode::Uncapped;
  } else if (fps > 0) {
    mode_ = Mode::Limit;
    limit_ = fps > kMaxFps ? kMaxFps : fps;
  } else {
    mode_ = vsync ? Mode::Vsync : Mode::Limit;
  }
}

double FramePacer::SleepAfter(double frameStart, double now) {
  if (mode_ == Mode::Vsync) {
    // With vsync the frames begin a refresh apart or later; jitter may make one of them short, but
    // never a run of them.
    if (lastStart_ >= 0.0 && frameStart - lastStart_ < 0.75 * refreshPeriod_) {
      // At 60 Hz a start under 12.5 ms after the last one is short; one longer gap restarts the
      // count.
      if (++shortInARow_ >= kShortFramesForNoVsync) {
        mode_ = Mode::Limit;
        limit_ = kFallbackFps;
        Log::Info("vsync does not hold the frames to the display's pace: " + Describe());
      }
    } else {
      shortInARow_ = 0;
    }
    lastStart_ = frameStart;
  }
  if (mode_ != Mode::Limit) return 0.0;
  // At a limit of 60, a frame that took 10 ms leaves about 6.7 ms.
  const double left = 1.0 / static_cast<double>(limit_) - (now - frameStart);
  return left > 0.0 ? left : 0.0;
}

std::string FramePacer::Describe() const {
  switch (mode_) {
    case Mode::Vsync: return "frames paced by vsync";
    case Mode::Uncapped: return "frames not paced (uncapped)";
    case Mode::Limit: break;
  }
  return "frames limited to " + std::to_string(limit_) + " a second";
}

}  // namespace engine
