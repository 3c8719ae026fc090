// The sound card on SDL's silent dummy driver: it opens, pulls from the mixer on its own thread and
// closes cleanly; a driver that cannot open falls back to the silent one with one warning; an
// engine with sound opens a device and shuts it before its mixer goes.

#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/EngineSupport.h"

namespace audio_test {
namespace {

using engine::AudioDevice;
using engine::SoundMixer;

/// Sets SDL's audio driver for one test and puts the old choice back after.
class DriverTest : public testing::Test {
 protected:
  DriverTest() {
    if (const char* old = getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
    Use("dummy");
  }
  ~DriverTest() override {
    if (hadOld_) {
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  void Use(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  // Waits (a generous while: the first pull synthesises the clips) until the voice has played out.
  static bool PlaysOut(SoundMixer& mixer, engine::VoiceId id) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mixer.IsPlaying(id) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !mixer.IsPlaying(id);
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(DriverTest, TheDummyDriverOpensSilentlyAndPullsFromTheMixer) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  engine::LogCapture log;
  auto device = AudioDevice::Open(mixer);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->silent());
  EXPECT_FALSE(log.Contains("no sound device")) << "the dummy driver was asked for: nothing failed";
  engine::VoiceId id = mixer.PlayOneShot("tick");
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(PlaysOut(mixer, id)) << "the device's thread renders the mixer";
  device.reset();  // closes while nothing is left playing
  EXPECT_TRUE(mixer.clips().prepared());
}

TEST_F(DriverTest, ADriverThatCannotOpenFallsBackToSilenceWithOneWarning) {
  Use("no-such-driver");
  SoundMixer mixer;
  engine::LogCapture log;
  auto device = AudioDevice::Open(mixer);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->silent());
  int warnings = 0;
  for (const std::string& line : log.Lines()) warnings += line.find("no sound device: playing silently (") == 0;
  EXPECT_EQ(warnings, 1);
  // It still plays (unheard), so the game's voices end as they would with sound.
  AddTestSounds(mixer);
  EXPECT_TRUE(PlaysOut(mixer, mixer.PlayOneShot("tick")));
}

TEST_F(DriverTest, AnEngineWithSoundOpensADeviceAndClosesItWhilePlaying) {
  testing_support::TempDir dir;
  engine::EngineConfig config;
  config.headless = false;  // sound on; no video asked for, so no window
  config.paths = engine::Paths::Under(dir.path() / "data");
  config.assetDir = (dir.path() / "assets").string();
  {
    engine::Engine e(config);
    EXPECT_FALSE(e.audio()) << "the sound card waits for the first frame";
    e.RunFrame();
    ASSERT_TRUE(e.audio());
    EXPECT_TRUE(e.audio()->silent());
    AddTestSounds(e.mixer());
    e.mixer().AddGroup("drone", {.variations = {"hum"}, .voiceLimit = 1});
    e.mixer().PlayGroup("drone");
    e.mixer().PlayOneShot("beep");
    ASSERT_TRUE(e.mixer().PlayPlaylist("Radio"));
    e.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }  // the device stops before the mixer goes: no crash, no sanitizer report
  SUCCEED();
}

}  // namespace
}  // namespace audio_test
