// The synthesised clips looked at as waveforms: finite, under the peak, not silent, free of DC,
// starting and ending on silence or looping without a seam, the same on every synthesis; and the
// bank that holds them: lazy, knowing every name, refusing broken clips.

#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "engine/audio/Synth.h"
#include "support/TestSupport.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using engine::SoundBank;

struct ClipCase {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
};

const ClipCase kClips[] = {
    {"ball_roll", 2.0, 4.0, true},         {"throw", 0.3, 1.0, false},         {"pin_hit_1", 0.1, 0.6, false},
    {"pin_hit_2", 0.1, 0.6, false},        {"pin_hit_3", 0.1, 0.6, false},     {"pin_hit_4", 0.1, 0.6, false},
    {"applause", 2.0, 3.0, false},         {"laser_sweep", 0.3, 1.5, false},   {"firework_launch", 0.5, 2.5, false},
    {"firework_burst", 1.0, 3.0, false},   {"button_click", 0.02, 0.2, false}, {"window_open", 0.1, 0.5, false},
    {"end_game", 1.0, 3.0, false},         {"music_1", 8.0, 16.0, true},       {"music_2", 8.0, 16.0, true},
    {"music_3", 8.0, 16.0, true},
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
  ASSERT_EQ(std::size(kClips), engine::kBuiltInClips.size()) << "a clip without a case below";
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

TEST(ClipTest, SynthesisIsTheSameEveryTime) {
  for (const char* name : {"applause", "pin_hit_3", "music_2"}) {
    SCOPED_TRACE(name);
    auto a = engine::SynthesizeClip(name);
    auto b = engine::SynthesizeClip(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
  }
  EXPECT_FALSE(engine::SynthesizeClip("no_such_clip"));
  EXPECT_NE(engine::SynthesizeClip("pin_hit_1")->samples, engine::SynthesizeClip("pin_hit_2")->samples);
}

TEST(ClipBankTest, TheBankKnowsEveryNameAndSynthesisesOnlyWhenAClipIsWanted) {
  SoundBank bank;
  EXPECT_FALSE(bank.prepared());
  std::vector<std::string> names = bank.Names();
  for (std::string_view name : engine::kBuiltInClips) {
    EXPECT_TRUE(bank.Has(std::string(name))) << name;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_FALSE(bank.Has("no_such_clip"));
  EXPECT_EQ(bank.Get("no_such_clip"), nullptr);
  EXPECT_FALSE(bank.prepared()) << "an unknown name synthesises nothing";
  EXPECT_EQ(bank.At(bank.IndexOf("throw")), nullptr) << "not made before it is wanted";
  EXPECT_TRUE(bank.Get("throw"));
  EXPECT_TRUE(bank.prepared());
  EXPECT_EQ(bank.IndexOf("no_such_clip"), -1);
  EXPECT_EQ(bank.At(-1), nullptr);
  EXPECT_EQ(bank.At(1000), nullptr);
}

TEST(ClipBankTest, AHeadlessGamePlayingSoundsSynthesisesNothing) {
  testing_support::TestGame game;
  engine::SoundMixer& mixer = game.engine().mixer();
  mixer.PlayGroup("Bowling-BallRoll_long_2");
  mixer.PlayOneShot("pin_hit_1");
  game.RunFrames(3);
  EXPECT_FALSE(mixer.clips().prepared());
}

TEST(ClipBankTest, CodeCanAddClipsAndBrokenOnesAreRefusedWithAReason) {
  SoundBank bank;
  AudioClip beep{"beep", std::vector<float>(960, 0.25f), false};
  EXPECT_FALSE(bank.Add(beep));
  ASSERT_TRUE(bank.Get("beep"));
  EXPECT_EQ(bank.Get("beep")->frames(), 480u);

  struct BadCase {
    const char* what;
    AudioClip clip;
    const char* message;
  };
  const BadCase bad[] = {
      {"no name", {"", {0.0f, 0.0f}, false}, "needs a name"},
      {"odd samples", {"beep", {0.0f, 0.0f, 0.0f}, false}, "odd number of samples"},
      {"not a number", {"beep", {0.0f, std::nanf("")}, false}, "not a finite number"},
      {"infinite", {"beep", {INFINITY, 0.0f}, false}, "not a finite number"},
  };
  for (const BadCase& c : bad) {
    SCOPED_TRACE(c.what);
    auto err = bank.Add(c.clip);
    ASSERT_TRUE(err);
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_EQ(bank.Get("beep")->frames(), 480u) << "the stored clip is kept";
  }
}

TEST(ClipBankTest, AClipAddedUnderABuiltInNameReplacesIt) {
  SoundBank bank;
  EXPECT_FALSE(bank.Add({"throw", std::vector<float>(200, 0.1f), false}));
  bank.Prepare();
  EXPECT_EQ(bank.Get("throw")->frames(), 100u) << "Prepare leaves the replacement alone";
}

TEST(ClipBankTest, UnknownNamesAreMentionedOnce) {
  SoundBank bank;
  EXPECT_TRUE(bank.FirstMention("nope"));
  EXPECT_FALSE(bank.FirstMention("nope"));
  EXPECT_TRUE(bank.FirstMention("other"));
}

}  // namespace
}  // namespace audio_test
