// How frames on the real clock are paced: vsync, the limiter and uncapped, fed made-up times; and
// that runs on the virtual clock are never paced, whatever the pace asked for.

#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/EngineSupport.h"

namespace core_test {
namespace {

using engine::FramePacer;
using Mode = engine::FramePacer::Mode;

constexpr double kRefresh = 1.0 / 60.0;

// Frames `interval` apart, each presented `work` seconds after it began; the sleeps asked for.
std::vector<double> Frames(FramePacer& pacer, int count, double interval, double work, double start = 10.0) {
  std::vector<double> sleeps;
  for (int i = 0; i < count; ++i) {
    const double begin = start + i * interval;
    sleeps.push_back(pacer.SleepAfter(begin, begin + work));
  }
  return sleeps;
}

TEST(FramePacerTest, TheChoiceFollowsTheFlagAndWhatTheDisplayOffers) {
  struct Case {
    int fps;
    bool vsync;
    Mode mode;
    int limit;
  };
  const Case cases[] = {
      {engine::kFpsAuto, true, Mode::Vsync, 0},  {engine::kFpsAuto, false, Mode::Limit, 60},
      {0, true, Mode::Uncapped, 0},              {0, false, Mode::Uncapped, 0},
      {144, false, Mode::Limit, 144},            {30, true, Mode::Limit, 30},
      {5000, false, Mode::Limit, engine::kMaxFps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fps " << c.fps << " vsync " << c.vsync);
    FramePacer pacer(c.fps, c.vsync, 60.0);
    EXPECT_EQ(pacer.mode(), c.mode);
    EXPECT_EQ(pacer.limit(), c.limit);
  }
  EXPECT_TRUE(FramePacer::WantsVsync(engine::kFpsAuto));
  EXPECT_FALSE(FramePacer::WantsVsync(0));
  EXPECT_FALSE(FramePacer::WantsVsync(60));
}

TEST(FramePacerTest, TheLimiterSleepsOutTheRestOfTheFrameAndUncappedNever) {
  FramePacer sixty(engine::kFpsAuto, false, 0.0);
  EXPECT_NEAR(sixty.SleepAfter(1.0, 1.004), 1.0 / 60.0 - 0.004, 1e-9);
  EXPECT_EQ(sixty.SleepAfter(2.0, 2.030), 0.0) << "a slow frame is not made slower";
  FramePacer fast(200, false, 60.0);
  EXPECT_NEAR(fast.SleepAfter(1.0, 1.001), 0.004, 1e-9);
  FramePacer uncapped(0, true, 60.0);
  for (double s : Frames(uncapped, 20, 0.001, 0.0005)) EXPECT_EQ(s, 0.0);
}

TEST(FramePacerTest, VsyncThatHoldsTheFramesIsLeftToDoItEvenWithJitterAndSlowFrames) {
  FramePacer pacer(engine::kFpsAuto, true, 60.0);
  for (double s : Frames(pacer, 30, kRefresh, 0.003)) EXPECT_EQ(s, 0.0);
  for (double s : Frames(pacer, 10, 2 * kRefresh, 0.025, 20.0)) EXPECT_EQ(s, 0.0);  // frames longer than a refresh
  // A late frame followed by a short one, over and over, and a few short ones in a row.
  double t = 30.0;
  for (int i = 0; i < 20; ++i) {
    pacer.SleepAfter(t, t + 0.001);
    t += 1.6 * kRefresh;
    pacer.SleepAfter(t, t + 0.001);
    t += 0.4 * kRefresh;
  }
  Frames(pacer, FramePacer::kShortFramesForNoVsync - 1, 0.002, 0.001, 40.0);
  Frames(pacer, 2, kRefresh, 0.001, 41.0);
  EXPECT_EQ(pacer.mode(), Mode::Vsync);
}

TEST(FramePacerTest, VsyncThatDoesNotWaitGivesWayToTheSixtyFrameLimiter) {
  // Xvfb takes a swap interval and never waits: frames come as fast as they are made.
  FramePacer pacer(engine::kFpsAuto, true, 60.0);
  std::vector<double> sleeps = Frames(pacer, FramePacer::kShortFramesForNoVsync, 0.002, 0.002);
  EXPECT_EQ(pacer.mode(), Mode::Vsync) << "the first frame has nothing to be short against";
  for (double s : sleeps) EXPECT_EQ(s, 0.0);
  EXPECT_GT(pacer.SleepAfter(10.0 + FramePacer::kShortFramesForNoVsync * 0.002, 10.02), 0.0);
  EXPECT_EQ(pacer.mode(), Mode::Limit);
  EXPECT_EQ(pacer.limit(), engine::kFallbackFps);
  EXPECT_NEAR(pacer.SleepAfter(12.0, 12.002), 1.0 / 60.0 - 0.002, 1e-9);
}

TEST(FramePacerTest, TheVirtualClockIsNeverPacedWhateverThePaceAskedFor) {
  testing_support::TempDir data;
  for (int fps : {engine::kFpsAuto, 0, 1}) {
    engine::EngineConfig config;
    config.headless = true;
    config.fps = fps;
    config.paths = engine::Paths::Under(data.path());
    engine::Engine e(config);
    EXPECT_EQ(e.pacer(), nullptr);
    for (int i = 0; i < 120; ++i) e.RunFrame();  // at one frame a second this would take two minutes
    EXPECT_NEAR(e.time().preciseTime(), 2.0, 1e-9);
  }
}

}  // namespace
}  // namespace core_test
