// The mixer rendered straight into a buffer, on the tests' own clips: one-shots and their sum, bus
// mutes, groups and their variations, music playlists and their mute, the voice limit, the soft
// clip, and the game thread and the audio thread at work together.

#include "engine/audio/SoundMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixtures.h"

namespace audio_test {
namespace {

using engine::SoundMixer;
using engine::VoiceId;

using MixerTest = QuietMixerTest;

TEST(MixerStartTest, ANewMixerKnowsTheTwoBusesAndNothingElse) {
  SoundMixer mixer;
  EXPECT_TRUE(mixer.clips().Names().empty());
  EXPECT_EQ(mixer.currentPlaylist(), "") << "no music until a playlist is played";
  EXPECT_FALSE(mixer.PlayPlaylist("Radio"));
  EXPECT_FALSE(mixer.IsBusMuted("SoundFX"));
  EXPECT_FALSE(mixer.IsBusMuted("Music"));
  EXPECT_EQ(Peak(Render(mixer, 2048)), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, AOneShotSoundsAsItsClipForItsLengthThenSilenceAndEnds) {
  auto clip = mixer_.clips().Get("beep");
  ASSERT_TRUE(clip);
  const int length = static_cast<int>(clip->frames());
  VoiceId id = mixer_.PlayOneShot("beep", 0.5f);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(mixer_.IsPlaying(id));
  std::vector<float> out = Render(mixer_, length + 3000);
  for (size_t i = 0; i < 2 * static_cast<size_t>(length); ++i)
    ASSERT_FLOAT_EQ(out[i], 0.5f * clip->samples[i]) << "sample " << i;
  EXPECT_GT(Rms(std::vector<float>(out.begin(), out.begin() + 2 * length)), 0.01f);
  for (size_t i = 2 * static_cast<size_t>(length); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "sample " << i;
  EXPECT_FALSE(mixer_.IsPlaying(id));
  EXPECT_EQ(mixer_.voiceCount(), 0);
}

TEST_F(MixerTest, TwoOneShotsOverlapAsTheirSum) {
  auto a = mixer_.clips().Get("beep");
  auto b = mixer_.clips().Get("tick");
  mixer_.PlayOneShot("beep", 0.3f);
  std::vector<float> first = Render(mixer_, 1000);
  mixer_.PlayOneShot("tick", 0.3f);
  std::vector<float> rest = Render(mixer_, 4000);
  for (size_t i = 0; i < rest.size(); ++i) {
    const size_t ia = 2000 + i;  // a began 1000 frames earlier
    const float want = 0.3f * (ia < a->samples.size() ? a->samples[ia] : 0.0f) +
                       0.3f * (i < b->samples.size() ? b->samples[i] : 0.0f);
    ASSERT_NEAR(rest[i], want, 1e-6f) << "sample " << i;
  }
  EXPECT_GT(Rms(rest), 0.01f);
}

TEST_F(MixerTest, AMutedBusRendersSilenceForItsVoicesAndUnmutingBringsThemBack) {
  struct BusCase {
    const char* bus;
  };
  for (BusCase c : {BusCase{"SoundFX"}, BusCase{"Ambience"}}) {
    SCOPED_TRACE(c.bus);
    SoundMixer mixer;
    AddTestSounds(mixer);
    VoiceId loop = mixer.PlayLooped("hum", 0.5f, c.bus);
    ASSERT_NE(loop, 0u);
    EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f);
    mixer.MuteBus(c.bus);
    EXPECT_TRUE(mixer.IsBusMuted(c.bus));
    Render(mixer, kRamp);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "a muted voice plays on unheard";
    mixer.PlayOneShot("beep", 1.0f, c.bus);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f) << "a voice started on a muted bus is silent too";
    mixer.UnmuteBus(c.bus);
    EXPECT_FALSE(mixer.IsBusMuted(c.bus));
    Render(mixer, kRamp);
    EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f);
  }
}

TEST_F(MixerTest, MutingOneBusLeavesTheOthersSounding) {
  auto clip = mixer_.clips().Get("beep");
  mixer_.PlayLooped("hum", 0.5f, "SoundFX");
  mixer_.MuteBus("SoundFX");
  mixer_.PlayOneShot("beep", 0.4f, "Crowd");
  std::vector<float> out = Render(mixer_, 4800);
  for (size_t i = 2 * kRamp; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.4f * clip->samples[i]) << "sample " << i;
}

TEST_F(MixerTest, StopGroupSilencesItsVoicesAndALimitOfOneRestartsRatherThanPilingUp) {
  mixer_.AddGroup("drone", {.variations = {"hum"}, .voiceLimit = 1});
  EXPECT_TRUE(mixer_.HasGroup("drone"));
  mixer_.PlayGroup("drone");
  EXPECT_EQ(mixer_.LastVariation("drone"), "hum");
  EXPECT_GT(Rms(Render(mixer_, 9600)), 0.05f);
  mixer_.PlayGroup("drone");
  Render(mixer_, kRamp);
  EXPECT_EQ(mixer_.voiceCount(), 1) << "a second play takes the first one's place";
  EXPECT_GT(Rms(Render(mixer_, 2 * 48000)), 0.05f) << "a looping clip loops past its length";
  mixer_.MuteBus("SoundFX");
  Render(mixer_, kRamp);
  EXPECT_EQ(Peak(Render(mixer_, 4800)), 0.0f) << "the group plays on SoundFX";
  mixer_.UnmuteBus("SoundFX");

  mixer_.StopGroup("drone");
  Render(mixer_, kRamp);
  EXPECT_EQ(Peak(Render(mixer_, 4800)), 0.0f);
  EXPECT_EQ(mixer_.voiceCount(), 0);
  EXPECT_EQ(mixer_.PlayCount("drone"), 2);
  EXPECT_EQ(mixer_.StopCount("drone"), 1);
}

TEST_F(MixerTest, AnUnknownGroupOrClipPlaysNothingButIsCounted) {
  mixer_.PlayGroup("no such group");
  mixer_.StopGroup("no such group");
  EXPECT_EQ(mixer_.PlayOneShot("no_such_clip"), 0u);
  EXPECT_EQ(mixer_.PlayLooped("no_such_clip"), 0u);
  mixer_.AddGroup("broken", {.variations = {"no_such_clip"}});
  mixer_.PlayGroup("broken");
  mixer_.StopVoice(12345);  // an id that never was
  EXPECT_EQ(mixer_.voiceCount(), 0);
  EXPECT_EQ(Peak(Render(mixer_, 2048)), 0.0f);
  EXPECT_EQ(mixer_.PlayCount("no such group"), 1);
  EXPECT_EQ(mixer_.StopCount("no such group"), 1);
}

TEST(MixerVariationTest, PlayGroupPicksVariationsBySeedAndUsesThemAll) {
  auto picks = [](uint32_t seed) {
    SoundMixer mixer(seed);
    AddTestSounds(mixer);
    mixer.AddGroup("knocks", {.variations = {"beep", "tick", "hum", "tune_1"}, .voiceLimit = 64});
    std::vector<std::string> out;
    for (int i = 0; i < 24; ++i) {
      mixer.PlayGroup("knocks");
      out.push_back(mixer.LastVariation("knocks"));
    }
    return out;
  };
  const std::vector<std::string> a = picks(7);
  EXPECT_EQ(a, picks(7));
  EXPECT_NE(a, picks(8));
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 4u);
}

TEST(MixerVariationTest, AGroupPastItsVoiceLimitStopsItsOldestVoice) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  mixer.AddGroup("crowd", {.variations = {"beep"}, .voiceLimit = 2});
  mixer.PlayGroup("crowd");
  mixer.PlayGroup("crowd");
  mixer.PlayGroup("crowd");
  int playing = 0;
  for (VoiceId id = 1; id <= 3; ++id) playing += mixer.IsPlaying(id);
  EXPECT_EQ(playing, 2);
  EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST_F(MixerTest, MutingThePlaylistsSilencesMusicOnly) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  ASSERT_TRUE(mixer.PlayPlaylist("Radio"));
  EXPECT_EQ(mixer.currentPlaylist(), "Radio");
  EXPECT_EQ(mixer.currentTrack(), "tune_1");
  EXPECT_GT(Rms(Render(mixer, 48000)), 0.02f);
  mixer.MuteAllPlaylists();
  EXPECT_TRUE(mixer.PlaylistsMuted());
  Render(mixer, kRamp);
  EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);

  auto clip = mixer.clips().Get("beep");
  mixer.PlayOneShot("beep", 0.5f);
  std::vector<float> out = Render(mixer, 4800);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * clip->samples[i]) << "sample " << i;

  mixer.UnmuteAllPlaylists();
  mixer.MuteBus("SoundFX");
  Render(mixer, kRamp);
  EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f) << "the music is back, the effects are muted";
}

TEST_F(MixerTest, TracksFollowOneAnotherRoundThePlaylist) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  ASSERT_TRUE(mixer.PlayPlaylist("Radio"));
  EXPECT_FALSE(mixer.PlayPlaylist("no such list"));
  EXPECT_EQ(mixer.currentTrack(), "tune_1");
  Render(mixer, 1024);
  mixer.NextTrack();
  EXPECT_EQ(mixer.currentTrack(), "tune_2");
  mixer.NextTrack();
  mixer.NextTrack();
  EXPECT_EQ(mixer.currentTrack(), "tune_1") << "after the last, the first";

  // Played through, a track hands over to the next by itself.
  mixer.AddPlaylist("Short", {"tune_3", "tune_2"});
  ASSERT_TRUE(mixer.PlayPlaylist("Short"));
  EXPECT_EQ(mixer.currentTrack(), "tune_3");
  const int track = static_cast<int>(mixer.clips().Get("tune_3")->frames());
  std::vector<float> out = Render(mixer, track + 48000, 1024);
  EXPECT_EQ(mixer.currentTrack(), "tune_2");
  EXPECT_GT(Rms(std::vector<float>(out.end() - 2 * 48000, out.end())), 0.02f) << "no gap between tracks";
  EXPECT_LE(mixer.voiceCount(), 2);

  mixer.StopMusic();
  EXPECT_EQ(mixer.currentTrack(), "");
  Render(mixer, 48000);
  EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, ThePlaylistBusMuteSilencesMusicToo) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  ASSERT_TRUE(mixer.PlayPlaylist("Radio"));
  EXPECT_GT(Rms(Render(mixer, 48000)), 0.02f);  // the first track has faded in
  mixer.MuteBus("Music");
  Render(mixer, kRamp);
  EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);
}

TEST_F(MixerTest, VoicesAreLimitedAndTheOldestOneShotMakesWay) {
  std::vector<VoiceId> ids;
  for (int i = 0; i < 100; ++i) ids.push_back(mixer_.PlayOneShot("beep", 0.1f));
  EXPECT_EQ(mixer_.voiceCount(), SoundMixer::kMaxVoices);
  EXPECT_FALSE(mixer_.IsPlaying(ids.front()));
  EXPECT_TRUE(mixer_.IsPlaying(ids.back()));
  EXPECT_TRUE(mixer_.IsPlaying(ids[100 - SoundMixer::kMaxVoices]));

  SoundMixer loops;
  AddTestSounds(loops);
  std::vector<VoiceId> held;
  for (int i = 0; i < SoundMixer::kMaxVoices; ++i) held.push_back(loops.PlayLooped("hum", 0.01f));
  EXPECT_EQ(loops.PlayOneShot("beep"), 0u) << "loops are never taken for a one-shot";
  for (VoiceId id : held) EXPECT_TRUE(loops.IsPlaying(id));
}

TEST_F(MixerTest, ManyLoudVoicesStayWithinFullScale) {
  for (int i = 0; i < 40; ++i) mixer_.PlayOneShot(i % 2 ? "beep" : "tick", 1.0f);
  std::vector<float> out = Render(mixer_, 48000);
  EXPECT_GT(Peak(out), SoundMixer::kLinearLimit) << "the sum went into the soft clip";
  EXPECT_LE(Peak(out), 1.0f);
  for (float x : out) ASSERT_TRUE(std::isfinite(x));
}

TEST_F(MixerTest, StopVoiceEndsOneVoiceAndLeavesTheOthers) {
  VoiceId a = mixer_.PlayLooped("hum", 0.3f);
  VoiceId b = mixer_.PlayLooped("hum", 0.3f);
  Render(mixer_, 1024);
  mixer_.StopVoice(a);
  EXPECT_FALSE(mixer_.IsPlaying(a));
  Render(mixer_, kRamp);
  EXPECT_EQ(mixer_.voiceCount(), 1);
  EXPECT_TRUE(mixer_.IsPlaying(b));
}

TEST(MixerThreadTest, TheAudioThreadRendersWhileTheGameThreadPlaysStopsAndMutes) {
  SoundMixer mixer;
  AddTestSounds(mixer);
  mixer.AddGroup("drone", {.variations = {"hum"}, .voiceLimit = 1});
  mixer.PlayPlaylist("Radio");
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> bad{false};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 512);
    while (!stop.load()) {
      mixer.Render(buffer.data(), 512);
      for (float x : buffer)
        if (!std::isfinite(x) || std::fabs(x) > 1.0f) bad = true;
      ++blocks;
    }
  });
  mixer.AddGroup("knocks", {.variations = {"beep", "tick"}});
  for (int i = 0; i < 3000; ++i) {
    switch (i % 10) {
      case 0: mixer.PlayGroup("drone"); break;
      case 1: mixer.PlayGroup("knocks"); break;
      case 2: mixer.StopGroup("drone"); break;
      case 3: mixer.MuteBus("SoundFX"); break;
      case 4: mixer.UnmuteBus("SoundFX"); break;
      case 5: mixer.StopVoice(mixer.PlayOneShot("tick", 0.5f)); break;
      case 6: mixer.PlayLooped("hum", 0.2f); break;
      case 7: mixer.NextTrack(); break;
      case 8: i % 20 == 8 ? mixer.MuteAllPlaylists() : mixer.UnmuteAllPlaylists(); break;
      default: mixer.PlayPlaylist("Radio"); break;
    }
    if (i % 100 == 0) std::this_thread::yield();
  }
  while (blocks.load() < 50) std::this_thread::yield();  // the audio thread got a fair share
  stop = true;
  audio.join();
  EXPECT_FALSE(bad.load());
  EXPECT_LE(mixer.voiceCount(), SoundMixer::kMaxVoices);
}

}  // namespace
}  // namespace audio_test
