#pragma once
// The waiting routines of a timed effect list: each entry is switched on after its delay and off
// again after its delay plus its duration, on scaled game time. Shared by the show's timed sequence
// and the score particles; the owner says what happens when an entry goes off.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Timer.h"

class EffectTimeline {
 public:
  /// Called after entry `index` has been switched off.
  using OffCall = std::function<void(size_t index)>;

  /// Starts one pair of waits per entry of `fw`: on at delays[i] + extraDelay seconds, off at
  /// delays[i] + extraDelay + durations[i]. A delay or duration missing from its list counts as 0;
  /// negative waits run at once. Replaces the waits of an earlier Run.
  void Run(const std::vector<engine::Ref<engine::GameObject>>& fw, const std::vector<float>& delays,
           const std::vector<float>& durations, float extraDelay, OffCall afterOff);
  /// Cancels every wait still pending.
  void Cancel() { timers_.clear(); }
  /// Waits not yet run.
  int pending() const;

 private:
  std::vector<std::unique_ptr<engine::TimerHandle>> timers_;
};
