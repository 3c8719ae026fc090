#include "engine/core/Timer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A call counts as due this close before its time. The clocks are sums of frame lengths and the
// delays are floats, so "0.5 s after now" lands a hair either side of the frame that reaches it;
// without this a timer would often run a frame late. Far below any frame length.
constexpr double kDueTolerance = 1e-5;  // seconds

}  // namespace

uint64_t TimerQueue::Add(double due, bool realtime, std::function<void()> fn) {
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, due, realtime, std::move(fn)});
  return id;
}

void TimerQueue::Remove(uint64_t id) {
  if (advancing_) cancelled_.push_back(id);
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool TimerQueue::Has(uint64_t id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

double TimerQueue::Remaining(uint64_t id, double gameNow, double realNow) const {
  for (const Entry& e : entries_)
    if (e.id == id) return std::max(0.0, e.due - (e.realtime ? realNow : gameNow));
  return -1.0;
}

void TimerQueue::Advance(double gameNow, double realNow) {
  // Take the due calls first: a call may schedule, replace or cancel others while we run.
  std::vector<Entry> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= (it->realtime ? realNow : gameNow) + kDueTolerance) {
      due.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
  // A call may cancel a later one that is already taken out (its owner went away): skip those.
  advancing_ = true;
  for (Entry& e : due) {
    if (std::find(cancelled_.begin(), cancelled_.end(), e.id) != cancelled_.end()) continue;
    e.fn();
  }
  advancing_ = false;
  cancelled_.clear();
}

void TimerHandle::Schedule(float delay, std::function<void()> fn) { ScheduleOn(delay, false, std::move(fn)); }

void TimerHandle::ScheduleRealtime(float delay, std::function<void()> fn) {
  ScheduleOn(delay, true, std::move(fn));
}

void TimerHandle::ScheduleOn(float delay, bool realtime, std::function<void()> fn) {
  Cancel();
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Warning("TimerHandle::Schedule: no engine is running; the call is dropped");
    return;
  }
  std::shared_ptr<TimerQueue> queue = engine->timerQueue();
  double now = realtime ? engine->time().preciseRealtime() : engine->time().preciseTime();
  // The call runs in the timer phase of the first frame whose clock has reached the due time. The
  // handle outlives its queued call (destroying the handle cancels it), so the call may clear it.
  uint64_t* slot = &id_;
  auto wrapped = [fn = std::move(fn), slot]() mutable {
    *slot = 0;
    fn();
  };
  id_ = queue->Add(now + delay, realtime, std::move(wrapped));
  queue_ = queue;
}

void TimerHandle::Cancel() {
  if (id_ == 0) return;
  if (auto q = queue_.lock()) q->Remove(id_);
  id_ = 0;
}

bool TimerHandle::Pending() const {
  if (id_ == 0) return false;
  auto q = queue_.lock();
  return q && q->Has(id_);
}

float TimerHandle::Remaining() const {
  auto q = queue_.lock();
  Engine* engine = Engine::Current();
  if (!q || id_ == 0 || !engine) return -1.0f;
  return static_cast<float>(q->Remaining(id_, engine->time().preciseTime(), engine->time().preciseRealtime()));
}

}  // namespace engine
