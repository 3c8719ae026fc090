// The sky follows the device clock: date and fractional hour, read once when the component starts.

#include "app/DeviceTime.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/Sky.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

// The "sky" field names the scene object whose Sky component receives the date and hour. The
// second scene differs only in lacking that field, so a Sky exists there but the clock has no
// reference to it.
constexpr const char* kWithSky = R"({"objects": [
  {"name": "Sky", "components": [{"type": "Sky"}]},
  {"name": "Clock", "components": [{"type": "DeviceTime", "sky": "Sky"}]}
]})";

constexpr const char* kWithoutSky = R"({"objects": [
  {"name": "Sky", "components": [{"type": "Sky"}]},
  {"name": "Clock", "components": [{"type": "DeviceTime"}]}
]})";

// Call this only after loading a scene that holds an object named "Sky", because the lookup goes
// straight through the found object.
engine::Sky& SkyOf(TestGame& game) {
  engine::Sky* sky = game.engine().Find("Sky")->GetComponent<engine::Sky>();
  EXPECT_NE(sky, nullptr);
  return *sky;
}

TEST(DeviceTimeTest, TheSkyTakesTheDeviceDateAndTheHourWithItsMinutes) {
  struct ClockCase {
    engine::LocalDateTime now;
    float hour;
  };
  // The expected hour is hour + minute / 60, so 9:45:10 gives 9.75. Seconds are left out: 23:59:59
  // expects 23 + 59/60, about 23.983, and not a value nearer 24.
  const ClockCase cases[] = {
      {{2024, 3, 17, 9, 45, 10}, 9.75f},
      {{2023, 12, 31, 14, 30, 0}, 14.5f},
      {{2024, 2, 29, 0, 0, 0}, 0.0f},
      {{1999, 7, 1, 23, 59, 59}, 23.0f + 59.0f / 60.0f},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.now.hour) + ":" + std::to_string(c.now.minute));
    TestGame game;
    int reads = 0;
    // The clock is replaced before the scene loads, since the component reads it as it starts.
    game.engine().device().SetClock([&] {
      ++reads;
      return c.now;
    });
    game.WriteScene("Outside", kWithSky);
    game.Load("Outside");
    // Running several frames lets a repeated read show up in the count.
    game.RunFrames(3);
    engine::Sky& sky = SkyOf(game);
    EXPECT_EQ(sky.year, c.now.year);
    EXPECT_EQ(sky.month, c.now.month);
    EXPECT_EQ(sky.day, c.now.day);
    EXPECT_FLOAT_EQ(sky.hour, c.hour);
    EXPECT_EQ(reads, 1) << "the clock is read once, when the component starts";
  }
}

TEST(DeviceTimeTest, WithoutASkyItLogsTheErrorAndDisablesItselfLeavingTheSkyAlone) {
  TestGame game;
  game.engine().device().SetClock([] { return engine::LocalDateTime{2024, 3, 17, 9, 45, 0}; });
  game.WriteScene("Outside", kWithoutSky);
  // Capturing begins before the load so that an error logged during start-up is caught.
  engine::LogCapture log;
  game.Load("Outside");
  game.RunFrames(3);

  EXPECT_EQ(log.Count("Sky instance reference not set. Disabling script."), 1);
  DeviceTime* clock = game.engine().Find("Clock")->GetComponent<DeviceTime>();
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(clock->enabled());
  EXPECT_FALSE(clock->isActiveAndEnabled());
  engine::Sky& sky = SkyOf(game);
  // A freshly built Sky supplies the untouched values, so the check needs no copy of the defaults.
  engine::Sky defaults;
  EXPECT_EQ(sky.year, defaults.year);
  EXPECT_EQ(sky.month, defaults.month);
  EXPECT_EQ(sky.day, defaults.day);
  EXPECT_FLOAT_EQ(sky.hour, defaults.hour);
}

}  // namespace
