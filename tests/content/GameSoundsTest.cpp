// The game's synthesised clips looked at as waveforms: finite, under the peak, not silent, free of
// DC, starting and ending on silence or looping without a seam, the same on every synthesis; and
// the game's sound handed to a mixer: its clips as lazy recipes, its groups, and the playlist
// "Main" playing from the start, none of which a mixer without the game knows.

#include "content/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/GameClips.h"
#include "engine/audio/AudioFixtures.h"
#include "engine/audio/SoundBank.h"
#include "support/TestSupport.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using engine::SoundBank;
using engine::SoundMixer;

const char* const kGameGroups[] = {"Bowling-BallRoll_long_2", "applause_short", "scifi laser gun10"};

struct ClipCase {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
};

const ClipCase kClips[] = {
    {"ball_roll", 2.0, 4.0, true},         {"throw", 0.3, 1.0, false},         {"pin_hit_1", 0.1, 0.6, false},
    {"pin_hit_2", 0.1, 0.6, false},        {"pin_hit_3", 0.1, 0.6, false},     {"pin_hit_4", 0.1, 0.6, false},
    {"applause", 2.0, 3.0, false},         {"laser_sweep", 0.3, 1.5, false},   {"firework_launch", 0.5, 2.5, false},
    {"firework_burst", 1.0, 3.0, false},   {"firework_rocket", 3.0, 3.6, false}, {"button_click", 0.02, 0.2, false},
    {"window_open", 0.1, 0.5, false},      {"end_game", 1.0, 3.0, false},        {"music_1", 8.0, 16.0, true},
    {"music_2", 8.0, 16.0, true},          {"music_3", 8.0, 16.0, true},
};

// The biggest jump from one frame to the next in either channel, and the mean jump.
void Steps(const AudioClip& c, float& largest, float& mean) {
  largest = 0.0f;
  double sum = 0.0;
  const size_t n = c.frames();
  for (size_t i = 1; i < n; ++i)
    for (size_t ch = 0; ch < 2; ++ch) {
      const float d = std::fabs(c.samples[2 * i + ch] - c.samples[2 * (i - 1) + ch]);
      largest = std::max(largest, d);
      sum += d;
    }
  mean = static_cast<float>(sum / (2.0 * static_cast<double>(n - 1)));
}

TEST(ClipTest, EveryClipIsCleanUnderThePeakAndLoopsWithoutASeam) {
  SoundBank bank;
  content::RegisterGameClips(bank);
  ASSERT_EQ(std::size(kClips), content::kGameClips.size()) << "a clip without a case below";
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    auto clip = bank.Get(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->loop, c.loop);
    EXPECT_GE(clip->seconds(), c.minSeconds);
    EXPECT_LE(clip->seconds(), c.maxSeconds);
    ASSERT_EQ(clip->samples.size() % 2, 0u);

    double sum = 0.0;
    for (float x : clip->samples) {
      ASSERT_TRUE(std::isfinite(x));
      sum += x;
    }
    EXPECT_LT(Peak(clip->samples), 0.9f);
    EXPECT_GT(Rms(clip->samples), 0.02f) << "not silent";
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples.size())), 0.002) << "no DC offset";

    const size_t last = 2 * (clip->frames() - 1);
    float largest = 0.0f, mean = 0.0f;
    Steps(*clip, largest, mean);
    for (size_t ch = 0; ch < 2; ++ch) {
      if (c.loop) {
        // Across the seam the wave moves no more than it usually does from one frame to the next.
        const float seam = std::fabs(clip->samples[ch] - clip->samples[last + ch]);
        EXPECT_LE(seam, 4.0f * mean + 1e-4f) << "channel " << ch;
      } else {
        EXPECT_LT(std::fabs(clip->samples[ch]), 0.01f) << "starts on silence, channel " << ch;
        EXPECT_LT(std::fabs(clip->samples[last + ch]), 0.01f) << "ends on silence, channel " << ch;
      }
    }
  }
}

TEST(ClipTest, SynthesisIsTheSameEveryTimeAndTheBankMakesTheSameSamples) {
  SoundBank bank;
  content::RegisterGameClips(bank);
  for (const char* name : {"applause", "pin_hit_3", "music_2"}) {
    SCOPED_TRACE(name);
    auto a = content::SynthesizeGameClip(name);
    auto b = content::SynthesizeGameClip(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_EQ(bank.Get(name)->samples, a->samples) << "made on the bank's threads, the same";
  }
  EXPECT_FALSE(content::SynthesizeGameClip("no_such_clip"));
  EXPECT_NE(content::SynthesizeGameClip("pin_hit_1")->samples, content::SynthesizeGameClip("pin_hit_2")->samples);
}

TEST(GameSoundsTest, AMixerWithoutTheGameKnowsNoneOfItsSounds) {
  SoundMixer mixer;
  for (const char* group : kGameGroups) EXPECT_FALSE(mixer.HasGroup(group)) << group;
  for (std::string_view name : content::kGameClips) EXPECT_FALSE(mixer.clips().Has(std::string(name))) << name;
  EXPECT_EQ(mixer.currentPlaylist(), "");
  EXPECT_FALSE(mixer.PlayPlaylist("Main"));
}

TEST(GameSoundsTest, RegisteredClipsAreKnownAtOnceAndMadeOnlyWhenWanted) {
  SoundBank bank;
  content::RegisterGameClips(bank);
  std::vector<std::string> names = bank.Names();
  EXPECT_EQ(names.size(), content::kGameClips.size());
  for (std::string_view name : content::kGameClips) EXPECT_TRUE(bank.Has(std::string(name))) << name;
  EXPECT_FALSE(bank.prepared());
  EXPECT_EQ(bank.At(bank.IndexOf("throw")), nullptr) << "not made before it is wanted";
  EXPECT_TRUE(bank.Get("throw"));
  EXPECT_TRUE(bank.prepared());
  EXPECT_TRUE(bank.At(bank.IndexOf("music_3"))) << "the first want makes them all";
  EXPECT_FALSE(SoundBank().Has("throw")) << "another bank knows none of them";
}

TEST(GameSoundsTest, TheGameGroupsExistOnTheEffectsBusAndSound) {
  for (const char* group : kGameGroups) {
    SCOPED_TRACE(group);
    SoundMixer mixer;
    content::RegisterGameSounds(mixer);
    mixer.StopMusic();
    EXPECT_TRUE(mixer.HasGroup(group));
    mixer.PlayGroup(group);
    EXPECT_GT(Rms(Render(mixer, 9600)), 0.01f);
    mixer.MuteBus("SoundFX");
    Render(mixer, kRamp);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f) << "the group plays on SoundFX";
  }
}

TEST(GameSoundsTest, TheRumbleRestartsRatherThanPilingUpAndLoopsPastItsLength) {
  SoundMixer mixer;
  content::RegisterGameSounds(mixer);
  mixer.StopMusic();
  mixer.PlayGroup("Bowling-BallRoll_long_2");
  EXPECT_EQ(mixer.LastVariation("Bowling-BallRoll_long_2"), "ball_roll");
  EXPECT_GT(Rms(Render(mixer, 9600)), 0.05f);
  mixer.PlayGroup("Bowling-BallRoll_long_2");
  Render(mixer, kRamp);
  EXPECT_EQ(mixer.voiceCount(), 1) << "a second roll takes the first one's place";
  EXPECT_GT(Rms(Render(mixer, 4 * 48000)), 0.05f) << "the rumble loops past its clip's length";
}

TEST(GameSoundsTest, TheMainPlaylistPlaysFromTheStartRoundAndRound) {
  SoundMixer mixer;
  content::RegisterGameSounds(mixer);
  EXPECT_EQ(mixer.currentPlaylist(), "Main");
  EXPECT_EQ(mixer.currentTrack(), "music_1");
  EXPECT_GT(Rms(Render(mixer, 48000)), 0.02f) << "the first track has faded in";
  for (const char* next : {"music_2", "music_3", "music_1"}) {
    mixer.NextTrack();
    EXPECT_EQ(mixer.currentTrack(), next);
  }
}

TEST(GameSoundsTest, AHeadlessGamePlayingSoundsSynthesisesNothing) {
  testing_support::TestGame game;
  engine::SoundMixer& mixer = game.engine().mixer();
  EXPECT_EQ(mixer.currentPlaylist(), "Main") << "the game's engine gets the game's sound";
  for (const char* group : kGameGroups) EXPECT_TRUE(mixer.HasGroup(group)) << group;
  mixer.PlayGroup("Bowling-BallRoll_long_2");
  mixer.PlayOneShot("pin_hit_1");
  game.RunFrames(3);
  EXPECT_FALSE(mixer.clips().prepared());
  game.Restart();
  EXPECT_TRUE(game.engine().mixer().HasGroup("applause_short")) << "a restarted game's engine too";
}

}  // namespace
}  // namespace audio_test
