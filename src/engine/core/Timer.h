#pragma once
// Delayed calls. A component owns a `TimerHandle` per kind of pending call; scheduling on a handle
// that still has a pending call replaces that call, and destroying the handle (with its component)
// cancels it. Calls run in the frame's timer phase, on the main thread, in order of due time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TimerQueue {
 public:
  uint64_t Add(double due, bool realtime, std::function<void()> fn);
  void Remove(uint64_t id);
  bool Has(uint64_t id) const;
  /// Seconds until the call is due, or a negative value when there is none.
  double Remaining(uint64_t id, double gameNow, double realNow) const;
  /// Runs every call due at these clocks (game time is scaled, real time is not).
  void Advance(double gameNow, double realNow);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    double due;
    bool realtime;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  std::vector<uint64_t> cancelled_;  // removed while Advance runs its due calls
  uint64_t nextId_ = 1;
  bool advancing_ = false;
};

class TimerHandle {
 public:
  TimerHandle() = default;
  ~TimerHandle() { Cancel(); }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

  /// Calls `fn` once after `delay` seconds of scaled game time; replaces a pending call.
  void Schedule(float delay, std::function<void()> fn);
  /// As Schedule, counted in real (unscaled) time: runs while the game is paused.
  void ScheduleRealtime(float delay, std::function<void()> fn);
  void Cancel();
  bool Pending() const;
  /// Seconds left before the pending call, or a negative value when none is pending.
  float Remaining() const;

 private:
  void ScheduleOn(float delay, bool realtime, std::function<void()> fn);
  std::weak_ptr<TimerQueue> queue_;
  uint64_t id_ = 0;
};

}  // namespace engine
