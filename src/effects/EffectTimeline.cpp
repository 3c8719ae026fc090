/*
 * Turns an effect list into pairs of independent timers, one to switch an object on and one to
 * switch it off, held together in timers_ so that clearing it drops them all.
 */
#include "effects/EffectTimeline.h"

#include <algorithm>

namespace {

float At(const std::vector<float>& list, size_t i) { return i < list.size() ? list[i] : 0.0f; }

}  // namespace

void EffectTimeline::Run(const std::vector<engine::Ref<engine::GameObject>>& fw, const std::vector<float>& delays,
                         const std::vector<float>& durations, float extraDelay, OffCall afterOff) {
  timers_.clear();
  for (size_t i = 0; i < fw.size(); ++i) {
    const float on = std::max(0.0f, At(delays, i) + extraDelay);
    // Each sum is clamped on its own: delay 2, extra -3 and duration 4 give on at 0 and off at 3,
    // not 4.
    const float off = std::max(0.0f, At(delays, i) + extraDelay + At(durations, i));
    engine::Ref<engine::GameObject> target = fw[i];
    auto& onTimer = timers_.emplace_back(std::make_unique<engine::TimerHandle>());
    onTimer->Schedule(on, [target] {
      if (engine::GameObject* o = target.get()) o->SetActive(true);
    });
    auto& offTimer = timers_.emplace_back(std::make_unique<engine::TimerHandle>());
    // The callback runs even if the object has gone by then, so the owner still hears about entry
    // i.
    offTimer->Schedule(off, [target, i, afterOff] {
      if (engine::GameObject* o = target.get()) o->SetActive(false);
      if (afterOff) afterOff(i);
    });
  }
}

int EffectTimeline::pending() const {
  return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->Pending(); }));
}
