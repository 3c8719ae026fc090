#pragma once
// Where the last frame's time went, counted by the frame loop as it runs: the interval between
// frames, the CPU time of the update, of physics and of handing the picture to the driver, and what
// the renderer drew. A few clock reads and sums a frame, nothing allocated; the debug overlay
// (F3) shows them, and benchmarks and tools may read them.

#include <array>

namespace engine {

struct FrameTimes {
  double frame = 0.0;    ///< seconds from the start of the frame before to this one's (0 in the first)
  double work = 0.0;     ///< seconds of this frame's own work, start to end, without waiting for the next
  double update = 0.0;   ///< seconds from the frame's start to its render: input, fixed steps, updates
  double physics = 0.0;  ///< seconds of physics steps (part of `update`)
  double render = 0.0;   ///< seconds the renderer took to hand the frame to the driver
  double present = 0.0;  ///< seconds the window took to show it
  int steps = 0;         ///< fixed steps run
  int drawCalls = 0;     ///< what the renderer drew (the overlay's own draws are not counted)
  int triangles = 0;
};

class FrameStats {
 public:
  /// Frames the smoothed frame time averages over.
  static constexpr int kSmoothing = 30;

  /// The frame starting at `now` (seconds of a steady clock): the one before becomes last().
  void BeginFrame(double now) {
    if (open_) Close(now);
    current_ = FrameTimes{};
    current_.frame = started_ ? now - start_ : 0.0;
    start_ = now;
    started_ = true;
    open_ = true;
  }
  /// Ends the frame at `now`: its work stops there, and the next BeginFrame leaves it as it is.
  void EndFrame(double now) {
    if (open_) Close(now);
  }
  /// The frame being run: the loop adds its phases into it.
  FrameTimes& current() { return current_; }
  /// The steady-clock second the frame being run started.
  double frameStart() const { return start_; }
  /// The renderer took `seconds` and drew `drawCalls` draws of `triangles` triangles.
  void NoteRender(double seconds, int drawCalls, int triangles) {
    current_.render = seconds;
    current_.drawCalls = drawCalls;
    current_.triangles = triangles;
  }
  /// The last frame that ended.
  const FrameTimes& last() const { return last_; }
  /// The mean frame interval over the last kSmoothing frames that had one, seconds (0 before any).
  double smoothedFrame() const { return count_ ? sum_ / count_ : 0.0; }
  long framesCounted() const { return frames_; }

 private:
  void Close(double now) {
    current_.work = now - start_;
    last_ = current_;
    open_ = false;
    ++frames_;
    if (last_.frame <= 0.0) return;
    ring_[next_] = last_.frame;
    next_ = (next_ + 1) % kSmoothing;
    if (count_ < kSmoothing) ++count_;
    // Summed afresh: a running sum would drift over a long session.
    sum_ = 0.0;
    for (int i = 0; i < count_; ++i) sum_ += ring_[i];
  }

  FrameTimes current_, last_;
  std::array<double, kSmoothing> ring_{};
  double sum_ = 0.0;
  int count_ = 0, next_ = 0;
  double start_ = 0.0;
  bool started_ = false, open_ = false;
  long frames_ = 0;
};

}  // namespace engine
