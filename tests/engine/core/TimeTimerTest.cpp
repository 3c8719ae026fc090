// The virtual clock, time scale, and timer handles.

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreFixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timer.h"
#include "support/EngineSupport.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::Ref;

// Checks the engine's clock and the timer handles that depend on it. The test engine uses a
// virtual clock that moves 1/60 s per frame however long the frame really takes, so a delay can be
// turned into an exact frame number and compared. Timers are scheduled on handles, mostly those
// held by a Ticker component, wait in the engine's timer queue, and run in the first frame whose
// clock has reached their due time. The last two tests use no fixture, because they depend on
// which engines are alive.
constexpr float kFrame = 1.0f / 60.0f;

// Fixture with one engine at frame 0 and no scene file loaded; tests create their objects
// directly.
class TimeTest : public testing::Test {
 protected:
  TimeTest() { RegisterCoreTestComponents(engine().registry()); }
  engine::Engine& engine() { return game_.engine(); }
  engine::Time& time() { return game_.engine().time(); }
  void Run(int frames) { game_.RunFrames(frames); }
  long Frame() { return time().frameCount(); }
  // Each Ticker carries two independent handles, handle and other. Since they are members of the
  // component, their pending calls go when it does.
  Ticker* NewTicker(const std::string& name = "Ticker") {
    return engine().CreateObject(name)->AddComponent<Ticker>();
  }

  testing_support::TestEngine game_;
};

TEST_F(TimeTest, VirtualClockAdvancesOneSixtiethPerFrame) {
  EXPECT_TRUE(time().virtualClock());
  EXPECT_EQ(time().frameCount(), 0);
  EXPECT_EQ(time().time(), 0.0f);
  EXPECT_FLOAT_EQ(time().fixedDeltaTime(), 0.02f);
  int done = 0;
  for (int frames : {1, 2, 30, 60, 600}) {
    SCOPED_TRACE(frames);
    // The list holds frame totals, so only the difference is run: 1, 1, 28, 30 and 540 frames,
    // ending at 600, which is 10 s.
    Run(frames - done);
    done = frames;
    EXPECT_EQ(time().frameCount(), frames);
    EXPECT_NEAR(time().time(), frames / 60.0, 1e-4);
    EXPECT_NEAR(time().realtimeSinceStartup(), frames / 60.0, 1e-4);
    EXPECT_FLOAT_EQ(time().deltaTime(), kFrame);
    EXPECT_FLOAT_EQ(time().unscaledDeltaTime(), kFrame);
    EXPECT_FLOAT_EQ(time().fixedDeltaTime(), 0.02f);
  }
}

// The same deltaTime() call answers 1/60 s in Update and 0.02 s in FixedUpdate. The clock does not
// move between Update and LateUpdate, so their times are compared for exact equality.
TEST_F(TimeTest, OneFrameSeesOneTimeAndFixedUpdateSeesTheFixedStep) {
  auto* hooks = engine().CreateObject("Clock")->AddComponent<Hooks>();
  std::vector<float> updateTimes, lateTimes, fixedDeltas, updateDeltas;
  hooks->update = [&](Hooks&) {
    updateTimes.push_back(time().time());
    updateDeltas.push_back(time().deltaTime());
  };
  hooks->lateUpdate = [&](Hooks&) { lateTimes.push_back(time().time()); };
  hooks->fixedUpdate = [&](Hooks&) { fixedDeltas.push_back(time().deltaTime()); };
  Run(30);
  ASSERT_EQ(updateTimes.size(), 30u);
  EXPECT_EQ(updateTimes, lateTimes);
  for (size_t i = 0; i < updateTimes.size(); ++i) EXPECT_NEAR(updateTimes[i], (i + 1) / 60.0, 1e-5) << i;
  for (float d : updateDeltas) EXPECT_FLOAT_EQ(d, kFrame);
  // 30 frames make 0.5 s, and 0.5 / 0.02 = 25 steps. None is missed while the component waits to
  // start, because frame 1 is too short to hold a step.
  EXPECT_EQ(fixedDeltas.size(), 25u);
  for (float d : fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

TEST_F(TimeTest, TimeScaleScalesGameTimeAndFixedStepsButNotRealTime) {
  struct Case {
    float scale;
    float reads;  // what timeScale() gives back
    int steps;    // fixed steps in one second of frames
  };
  // After the first frame, 60 frames add as many game seconds as the scale. At scale 2 the clock
  // reads about 2.017 s, which holds 100 whole steps. A negative scale reads back as 0 and stops
  // game time.
  const std::vector<Case> cases = {{1.0f, 1.0f, 50}, {0.5f, 0.5f, 25}, {2.0f, 2.0f, 100}, {0.0f, 0.0f, 0},
                                   {-1.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // A new engine per case, so that leftover time and counts from one scale do not reach the
    // next.
    testing_support::TestEngine game;
    auto* counter = game.engine().scene().CreateObject("C")->AddComponent<Counter>();
    game.RunFrames(1);  // Start comes after the fixed steps of its frame: let it start first
    game.engine().time().SetTimeScale(c.scale);
    EXPECT_EQ(game.engine().time().timeScale(), c.reads);
    game.RunFrames(60);
    const engine::Time& t = game.engine().time();
    EXPECT_EQ(counter->fixedUpdates, c.steps);
    EXPECT_EQ(counter->updates, 61);  // frames go on at any scale
    EXPECT_NEAR(t.time(), kFrame + c.reads, 1e-4);
    EXPECT_NEAR(t.fixedTime(), c.steps * 0.02, 1e-4);
    EXPECT_NEAR(t.deltaTime(), c.reads * kFrame, 1e-6);
    EXPECT_NEAR(t.unscaledDeltaTime(), kFrame, 1e-6);
    EXPECT_NEAR(t.realtimeSinceStartup(), 61 * kFrame, 1e-4);
    EXPECT_EQ(t.frameCount(), 61);
  }
}

// The real-time call is due at 0.1 s, frame 6, even with game time stopped. The scaled one keeps
// its full 0.1 s for 30 frames and runs 6 frames after the scale goes back to 1, in frame 36.
TEST_F(TimeTest, TimeScaleZeroHoldsScaledTimersButNotRealtimeOnes) {
  Ticker* ticker = NewTicker();
  long scaledAt = -1, realAt = -1;
  time().SetTimeScale(0.0f);
  ticker->handle.Schedule(0.1f, [&] { scaledAt = Frame(); });
  ticker->other.ScheduleRealtime(0.1f, [&] { realAt = Frame(); });
  Run(30);
  EXPECT_EQ(realAt, 6);
  EXPECT_EQ(scaledAt, -1);
  EXPECT_TRUE(ticker->handle.Pending());
  EXPECT_NEAR(ticker->handle.Remaining(), 0.1f, 1e-5f);
  time().SetTimeScale(1.0f);
  Run(10);
  EXPECT_EQ(scaledAt, 36);
}

// Timers.

TEST_F(TimeTest, TimerRunsInTheFirstFrameWhoseClockReachesItsDueTime) {
  struct Case {
    long scheduledAt;  // the frame after which it is scheduled
    float delay;
    long runsIn;
  };
  // The frame is the delay times 60, rounded up, and at least the next one: 0.02 s is 1.2 frames,
  // so frame 2, and no delay after frame 7 gives frame 8. Delays that are whole frames, such as
  // 0.3 s for 18, must not slip by one through rounding, even late in the run.
  const std::vector<Case> cases = {
      {0, 0.0f, 1},   {0, 0.01f, 1},   {0, kFrame, 1}, {0, 0.02f, 2},   {0, 0.05f, 3},  {0, 0.1f, 6},
      {0, 0.25f, 15}, {0, 0.3f, 18},   {0, 0.5f, 30},  {0, 0.7f, 42},   {0, 1.0f, 60},  {0, 1.5f, 90},
      {7, 0.1f, 13},  {7, 0.0f, 8},    {33, 0.2f, 45}, {100, 0.3f, 118}, {599, 0.1f, 605}, {599, 2.0f, 719},
  };
  std::vector<long> ranIn(cases.size(), -1);
  std::vector<Ticker*> tickers;
  // A handle holds one call at a time, so every case gets a Ticker of its own.
  for (size_t i = 0; i < cases.size(); ++i) tickers.push_back(NewTicker());
  // Cases are scheduled before Run, that is, after exactly that many frames have finished. The
  // loop goes past 719, the latest frame in which a call is due.
  for (long frame = 0; frame <= 720; ++frame) {
    for (size_t i = 0; i < cases.size(); ++i)
      if (cases[i].scheduledAt == frame)
        tickers[i]->handle.Schedule(cases[i].delay, [&ranIn, i, this] { ranIn[i] = Frame(); });
    Run(1);
  }
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(ranIn[i], cases[i].runsIn) << "delay " << cases[i].delay << " after frame " << cases[i].scheduledAt;
}

// A second Schedule drops the first call instead of adding to it. By frame 6 the first would have
// run; the second still has 0.2 - 0.1 = 0.1 s to go and runs in frame 12.
TEST_F(TimeTest, SchedulingOnAPendingHandleReplacesTheCall) {
  Ticker* ticker = NewTicker();
  int first = 0, second = 0;
  ticker->handle.Schedule(0.1f, [&] { ++first; });
  ticker->handle.Schedule(0.2f, [&] { ++second; });
  EXPECT_TRUE(ticker->handle.Pending());
  EXPECT_NEAR(ticker->handle.Remaining(), 0.2f, 1e-5f);
  Run(6);
  EXPECT_EQ(first, 0);
  EXPECT_NEAR(ticker->handle.Remaining(), 0.1f, 1e-4f);
  Run(6);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(ticker->handle.Pending());
  // A negative value is how Remaining says that nothing is pending, which keeps it apart from a
  // call due now.
  EXPECT_LT(ticker->handle.Remaining(), 0.0f);
  Run(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(engine().timerQueue()->size(), 0u);
}

// Cancels at 0.05 s, halfway to the due time. Cancelling with nothing pending, or twice in a row,
// must do nothing, and the handle can be used again afterwards.
TEST_F(TimeTest, CancelDropsThePendingCall) {
  Ticker* ticker = NewTicker();
  int calls = 0;
  ticker->other.Cancel();  // nothing pending: harmless
  ticker->handle.Schedule(0.1f, [&] { ++calls; });
  Run(3);
  ticker->handle.Cancel();
  ticker->handle.Cancel();
  EXPECT_FALSE(ticker->handle.Pending());
  EXPECT_LT(ticker->handle.Remaining(), 0.0f);
  Run(30);
  EXPECT_EQ(calls, 0);
  // The handle still works afterwards.
  ticker->handle.Schedule(0.0f, [&] { ++calls; });
  Run(1);
  EXPECT_EQ(calls, 1);
}

// Whichever way the owner ends, directly, through its component or through its parent, both its
// scaled and its real-time call must leave the queue.
TEST_F(TimeTest, DestroyedOwnersCallNeverRuns) {
  enum class What { Object, Component, ParentObject };
  for (What what : {What::Object, What::Component, What::ParentObject}) {
    SCOPED_TRACE(static_cast<int>(what));
    GameObject* parent = engine().CreateObject("Parent");
    GameObject* owner = engine().scene().CreateObject("Owner", &parent->transform());
    auto* ticker = owner->AddComponent<Ticker>();
    int calls = 0;
    ticker->handle.Schedule(0.1f, [&] { ++calls; });
    ticker->other.ScheduleRealtime(0.1f, [&] { ++calls; });
    // Two frames are about 0.033 s, so both calls are still waiting when the owner is destroyed.
    Run(2);
    if (what == What::Object) engine().Destroy(owner);
    if (what == What::Component) engine().Destroy(ticker);
    if (what == What::ParentObject) engine().Destroy(parent);
    Run(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine().timerQueue()->size(), 0u);
    // Clears what this round left behind. In the last round Parent is already gone, so Find
    // returns null and that is what Destroy receives.
    engine().Destroy(engine().Find("Parent"));
    Run(1);
  }
}

TEST_F(TimeTest, CallThatEndsTheOwnerOfAnotherDueCallStopsThatCall) {
  // A load from inside a timer call ends the old scene at once, handles and all, while the frame's
  // due calls are still being run.
  game_.WriteScene("Next", R"({"objects": [{"name": "Fresh"}]})");
  Ticker* loader = NewTicker("Loader");
  Ticker* victim = NewTicker("Victim");
  Ref<Ticker> victimRef = victim;
  bool victimRan = false, loaded = false;
  // 0.003 s and 0.007 s both fall within frame 1, so Victim's call is already due when this one
  // destroys its owner. Due calls must be checked again just before each one runs.
  loader->handle.Schedule(0.003f, [&] { loaded = !engine().scenes().LoadNow("Next").has_value(); });
  victim->handle.Schedule(0.007f, [&] { victimRan = true; });
  Run(2);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(victimRan);
  EXPECT_NE(engine().Find("Fresh"), nullptr);
}

TEST_F(TimeTest, CallMayScheduleItsHandleAgain) {
  Ticker* ticker = NewTicker();
  std::vector<long> frames;
  // Has to be a std::function with a declared type, because the lambda refers to itself by name.
  // It is captured by reference and so must outlive the frames run below.
  std::function<void()> every = [&] {
    frames.push_back(Frame());
    ticker->handle.Schedule(0.1f, every);
  };
  ticker->handle.Schedule(0.1f, every);
  Run(60);
  // Each new delay counts from the time of the frame that ran the call, so the calls stay exactly
  // 6 frames apart.
  EXPECT_EQ(frames, (std::vector<long>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
  EXPECT_TRUE(ticker->handle.Pending());

  // With no delay it runs once a frame, never twice in one timer phase.
  ticker->handle.Cancel();
  frames.clear();
  std::function<void()> asap = [&] {
    frames.push_back(Frame());
    ticker->handle.Schedule(0.0f, asap);
  };
  ticker->handle.Schedule(0.0f, asap);
  Run(3);
  EXPECT_EQ(frames, (std::vector<long>{61, 62, 63}));
}

TEST_F(TimeTest, CallsDueInOneFrameRunInOrderOfDueTime) {
  // All of these fall due within the first frame (1/60 s); scheduling order is kept for equal times.
  const std::vector<std::pair<std::string, float>> timers = {
      {"a", 0.010f}, {"b", 0.003f}, {"c", 0.007f}, {"d", 0.003f}, {"e", 0.0f}, {"f", 0.016f}};
  std::vector<std::string> order;
  std::vector<Ticker*> tickers;
  for (const auto& [name, delay] : timers) {
    Ticker* t = NewTicker(name);
    // The init-capture gives each call its own copy of the name.
    t->handle.Schedule(delay, [&order, name = name] { order.push_back(name); });
    tickers.push_back(t);
  }
  Run(1);
  // b and d share 0.003 s and keep their scheduling order; f at 0.016 s just fits into the first
  // frame of about 0.0167 s.
  EXPECT_EQ(order, (std::vector<std::string>{"e", "b", "d", "c", "a", "f"}));
}

// All three original calls are due in frame 1 and the first one changes the other two. Neither old
// call may run, although both were already due when the frame's timer phase began.
TEST_F(TimeTest, CallMayCancelOrReplaceAnotherCallDueInTheSameFrame) {
  Ticker* first = NewTicker();
  Ticker* cancelled = NewTicker();
  Ticker* replaced = NewTicker();
  std::vector<std::string> ran;
  first->handle.Schedule(0.003f, [&] {
    ran.push_back("first");
    cancelled->handle.Cancel();
    replaced->handle.Schedule(0.1f, [&] { ran.push_back("replacement at " + std::to_string(Frame())); });
  });
  cancelled->handle.Schedule(0.007f, [&] { ran.push_back("cancelled"); });
  replaced->handle.Schedule(0.008f, [&] { ran.push_back("replaced"); });
  Run(10);
  // The replacement was scheduled at frame 1's time (1/60 s): due at 7/60 s.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "replacement at 7"}));
}

TEST_F(TimeTest, HandlesCancelWhenTheyGoAway) {
  int calls = 0;
  {
    // A handle needs no component: it works as a local variable, and leaving the block takes its
    // call out of the queue.
    engine::TimerHandle scoped;
    scoped.Schedule(0.0f, [&] { ++calls; });
    EXPECT_EQ(engine().timerQueue()->size(), 1u);
  }
  EXPECT_EQ(engine().timerQueue()->size(), 0u);
  Run(2);
  EXPECT_EQ(calls, 0);
}

// Uses TEST instead of the fixture, which would bring an engine with it. Without one, Schedule
// leaves the handle with nothing pending and logs the reason.
TEST(TimerWithoutEngineTest, SchedulingWithNoEngineDropsTheCallAndSaysSo) {
  // Every other engine of this program has ended by now; none is made here.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  engine::LogCapture log;
  engine::TimerHandle handle;
  handle.Schedule(0.1f, [] {});
  EXPECT_FALSE(handle.Pending());
  EXPECT_LT(handle.Remaining(), 0.0f);
  EXPECT_TRUE(log.Contains("no engine is running"));
}

// A handle finds its engine through Current(), so the answer must stay right whichever engine is
// destroyed first.
TEST(EngineCurrentTest, AlwaysTheNewestLiveEngineWhateverOrderEnginesEnd) {
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  auto older = std::make_unique<testing_support::TestEngine>();
  auto newer = std::make_unique<testing_support::TestEngine>();
  EXPECT_EQ(engine::Engine::Current(), &newer->engine());
  older->RunFrames(1);  // running a frame does not take over for good
  EXPECT_EQ(engine::Engine::Current(), &newer->engine());

  // The older one ends first (as when a pointer is handed a new engine before the old one goes).
  older.reset();
  EXPECT_EQ(engine::Engine::Current(), &newer->engine());
  int calls = 0;
  engine::TimerHandle handle;
  // Goes to the newer engine, the only one left. The older engine's end must not have cleared
  // Current(), or this call would be dropped.
  handle.Schedule(0.0f, [&] { ++calls; });
  newer->RunFrames(1);
  EXPECT_EQ(calls, 1);
  newer.reset();
  EXPECT_EQ(engine::Engine::Current(), nullptr);

  // And the usual order.
  auto a = std::make_unique<testing_support::TestEngine>();
  auto b = std::make_unique<testing_support::TestEngine>();
  // Here the newest engine ends first, and Current() has to fall back to the one made before it.
  b.reset();
  EXPECT_EQ(engine::Engine::Current(), &a->engine());
  a.reset();
  EXPECT_EQ(engine::Engine::Current(), nullptr);
}

}  // namespace
}  // namespace core_test
