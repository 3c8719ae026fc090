// The bank of clips on its own: recipes registered by name and made lazily, all at once, per bank;
// clips added ready-made and broken ones refused; replacements; warnings once per unknown name.

#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "engine/core/Log.h"
#include "support/EngineSupport.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using engine::SoundBank;

// A recipe that counts its runs: a short quiet stereo clip of `frames` frames.
engine::ClipRecipe Counted(std::atomic<int>& runs, size_t frames = 100) {
  return [&runs, frames] {
    ++runs;
    return AudioClip{"whatever the recipe says", std::vector<float>(2 * frames, 0.1f), false};
  };
}

TEST(SoundBankTest, ARecipeIsKnownInItsOwnBankAtOnceAndMadeOnlyWhenAClipIsWanted) {
  std::atomic<int> runs{0};
  SoundBank bank, other;
  EXPECT_TRUE(bank.Names().empty()) << "a new bank knows no clip";
  EXPECT_FALSE(bank.AddRecipe("blip", Counted(runs)));
  EXPECT_FALSE(bank.AddRecipe("blop", Counted(runs, 50)));
  EXPECT_TRUE(bank.Has("blip"));
  EXPECT_EQ(bank.Names(), (std::vector<std::string>{"blip", "blop"}));
  EXPECT_FALSE(other.Has("blip")) << "recipes belong to one bank";
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(bank.At(bank.IndexOf("blip")), nullptr) << "not made before it is wanted";
  EXPECT_EQ(bank.Get("no_such_clip"), nullptr);
  EXPECT_FALSE(bank.prepared()) << "an unknown name makes nothing";
  EXPECT_EQ(runs, 0);

  auto blip = bank.Get("blip");
  ASSERT_TRUE(blip);
  EXPECT_TRUE(bank.prepared());
  EXPECT_EQ(runs, 2) << "the first clip wanted makes them all";
  EXPECT_EQ(blip->name, "blip") << "a clip takes the name it was registered under";
  EXPECT_EQ(bank.Get("blop")->frames(), 50u);
  bank.Prepare();
  EXPECT_EQ(bank.Get("blip"), blip);
  EXPECT_EQ(runs, 2) << "made once";
  EXPECT_EQ(bank.IndexOf("no_such_clip"), -1);
  EXPECT_EQ(bank.At(-1), nullptr);
  EXPECT_EQ(bank.At(1000), nullptr);
}

TEST(SoundBankTest, ARecipeRegisteredAfterPrepareIsMadeAtTheNextWantAndReplacesTheOldClip) {
  std::atomic<int> first{0}, second{0};
  SoundBank bank;
  bank.AddRecipe("blip", Counted(first, 100));
  bank.Prepare();
  ASSERT_EQ(bank.Get("blip")->frames(), 100u);
  bank.AddRecipe("blip", Counted(second, 30));
  bank.AddRecipe("new", Counted(second, 10));
  EXPECT_FALSE(bank.prepared());
  EXPECT_EQ(bank.Get("blip")->frames(), 30u);
  ASSERT_TRUE(bank.Get("new"));
  EXPECT_EQ(first, 1) << "a made clip is not made again";
  EXPECT_EQ(second, 2);
}

TEST(SoundBankTest, ABrokenRecipeIsRefusedOrItsClipDroppedOnce) {
  SoundBank bank;
  std::atomic<int> runs{0};
  auto err = bank.AddRecipe("", Counted(runs));
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("needs a name"), std::string::npos) << *err;
  err = bank.AddRecipe("empty", nullptr);
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("no recipe"), std::string::npos) << *err;
  EXPECT_TRUE(bank.Names().empty());

  bank.AddRecipe("odd", [&runs] {
    ++runs;
    return AudioClip{"odd", {0.0f, 0.0f, 0.0f}, false};
  });
  bank.AddRecipe("nan", [&runs] {
    ++runs;
    return AudioClip{"nan", {0.0f, std::nanf("")}, false};
  });
  engine::LogCapture log;
  EXPECT_EQ(bank.Get("odd"), nullptr);
  EXPECT_EQ(bank.Get("nan"), nullptr);
  EXPECT_EQ(log.Count("sound clip 'odd' has an odd number of samples; it must be interleaved stereo; it plays nothing"),
            1);
  EXPECT_EQ(log.Count("sound clip 'nan' has a sample that is not a finite number; it plays nothing"), 1);
  EXPECT_TRUE(bank.prepared()) << "a dropped clip is not waited for";
  EXPECT_EQ(runs, 2) << "nor made again at every want";
}

TEST(SoundBankTest, AnEnginesRecipesAreItsOwnAndAHeadlessEnginePlayingThemSynthesisesNothing) {
  testing_support::TestEngine game, other;
  engine::SoundMixer& mixer = game.engine().mixer();
  AddTestSounds(mixer);
  EXPECT_TRUE(mixer.clips().Has("beep"));
  EXPECT_FALSE(other.engine().mixer().clips().Has("beep")) << "registered into one engine only";
  ASSERT_TRUE(mixer.PlayPlaylist("Radio"));
  EXPECT_NE(mixer.PlayOneShot("beep"), 0u);
  game.RunFrames(3);
  EXPECT_FALSE(mixer.clips().prepared()) << "no device renders headless, so nothing is made";
  EXPECT_TRUE(mixer.clips().Get("beep")) << "until a clip is wanted";
}

TEST(SoundBankTest, CodeCanAddClipsAndBrokenOnesAreRefusedWithAReason) {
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

TEST(SoundBankTest, AClipAddedUnderARecipesNameReplacesIt) {
  std::atomic<int> runs{0};
  SoundBank bank;
  bank.AddRecipe("blip", Counted(runs));
  EXPECT_FALSE(bank.Add({"blip", std::vector<float>(200, 0.3f), false}));
  bank.Prepare();
  EXPECT_EQ(bank.Get("blip")->frames(), 100u);
  EXPECT_EQ(bank.Get("blip")->samples[0], 0.3f);
  EXPECT_EQ(runs, 0) << "Prepare leaves the replacement alone";
}

TEST(SoundBankTest, UnknownNamesAreMentionedOnce) {
  SoundBank bank;
  EXPECT_TRUE(bank.FirstMention("nope"));
  EXPECT_FALSE(bank.FirstMention("nope"));
  EXPECT_TRUE(bank.FirstMention("other"));
}

}  // namespace
}  // namespace audio_test
