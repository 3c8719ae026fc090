// The sounds of a throw in a real headless match: the throw one-shot from the controller's own
// source at the sound service's clip and volume, and the rolling rumble, which starts with the
// throw and has stopped by the time the pins are counted, however the ball ends.

#include "app/SoundManager.h"
#include "engine/audio/AudioFixtures.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Signals.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

constexpr const char* kRolling = "Bowling-BallRoll_long_2";
constexpr const char* kRollingBus = "RollingCheck";

class MatchSoundTest : public MatchTest {
 protected:
  void SetUp() override { manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode); }

  engine::SoundMixer& mixer() { return engine().mixer(); }
  /// The rumble alone, as it comes out of the mixer: it plays on a bus of its own here, so the pins,
  /// the laser and the music can be left out of the measure.
  float RumbleRms() {
    mixer().MuteBus("SoundFX");
    mixer().MuteBus("Music");
    audio_test::Render(mixer(), audio_test::kRamp);
    float rms = audio_test::Rms(audio_test::Render(mixer(), engine::kAudioSampleRate / 4));
    mixer().UnmuteBus("SoundFX");
    mixer().UnmuteBus("Music");
    return rms;
  }
  bool WaitForCount(float within = 30.0f) {
    int before = engine().signals().Count("throw-counted");
    return RunUntil([&] { return engine().signals().Count("throw-counted") > before; }, within);
  }
};

TEST_F(MatchSoundTest, TheThrowSoundsOnceAndTheRumbleStartsWithItAndHasStoppedWhenThePinsAreCounted) {
  struct Case {
    const char* what;
    std::string controller;  // controller fields of the scene
    float angle;
    bool soundOn;
  };
  const Case cases[] = {
      {"straight at the pins", "", 90.0f, true},
      {"into the gutter", "", 80.0f, true},
      // The ball never gets past the point where the rumble ends: only the end of its life stops it.
      {"never past the end of the rumble", R"("stopRollingSoundAtZ": -1000)", 90.0f, true},
      {"effects off", "", 90.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager().SetSoundFx(c.soundOn);
    LoadMatch(c.controller);
    mixer().AddGroup(kRolling, {.variations = {"ball_roll"}, .bus = kRollingBus, .voiceLimit = 1});
    WaitForBall();
    SoundManager& sounds = SoundManager::Instance();
    sounds.throwBall = "throw";
    sounds.throwBallVolume = 0.7f;
    engine::AudioSource* source = bowling()->audioSource;
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    const int plays = mixer().PlayCount(kRolling);

    Throw(c.angle);
    ASSERT_TRUE(bowling()->hasThrow);
    EXPECT_EQ(source->isPlaying(), c.soundOn) << "the throw one-shot";
    if (c.soundOn) {
      EXPECT_FLOAT_EQ(source->volume, 0.7f);
    }
    EXPECT_EQ(mixer().PlayCount(kRolling), plays + (c.soundOn ? 1 : 0));
    if (c.soundOn) {
      EXPECT_GT(RumbleRms(), 0.002f) << "the rumble rolls with the ball";
    }

    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(RumbleRms(), 0.0f) << "the rumble has ended by the count";
    EXPECT_GT(mixer().StopCount(kRolling), 0);
  }
}

}  // namespace
}  // namespace match_test
