// The mixer rendered straight into a buffer: one-shots and their sum, bus mutes, groups and their
// variations, music playlists and their mute, the voice limit, the soft clip, and the game thread
// and the audio thread at work together.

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

TEST_F(MixerTest, AOneShotSoundsAsItsClipForItsLengthThenSilenceAndEnds) {
  auto clip = mixer_.clips().Get("pin_hit_1");
  ASSERT_TRUE(clip);
  const int length = static_cast<int>(clip->frames());
  VoiceId id = mixer_.PlayOneShot("pin_hit_1", 0.5f);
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
  auto a = mixer_.clips().Get("pin_hit_1");
  auto b = mixer_.clips().Get("pin_hit_3");
  mixer_.PlayOneShot("pin_hit_1", 0.3f);
  std::vector<float> first = Render(mixer_, 1000);
  mixer_.PlayOneShot("pin_hit_3", 0.3f);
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
    mixer.StopMusic();
    VoiceId loop = mixer.PlayLooped("ball_roll", 0.5f, c.bus);
    ASSERT_NE(loop, 0u);
    EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f);
    mixer.MuteBus(c.bus);
    EXPECT_TRUE(mixer.IsBusMuted(c.bus));
    Render(mixer, kRamp);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "a muted voice plays on unheard";
    mixer.PlayOneShot("pin_hit_2", 1.0f, c.bus);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f) << "a voice started on a muted bus is silent too";
    mixer.UnmuteBus(c.bus);
    EXPECT_FALSE(mixer.IsBusMuted(c.bus));
    Render(mixer, kRamp);
    EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f);
  }
}

TEST_F(MixerTest, MutingOneBusLeavesTheOthersSounding) {
  auto clip = mixer_.clips().Get("applause");
  mixer_.PlayLooped("ball_roll", 0.5f, "SoundFX");
  mixer_.MuteBus("SoundFX");
  mixer_.PlayOneShot("applause", 0.4f, "Crowd");
  std::vector<float> out = Render(mixer_, 4800);
  for (size_t i = 2 * kRamp; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.4f * clip->samples[i]) << "sample " << i;
}

TEST_F(MixerTest, StopGroupSilencesItsVoicesAndTheRumbleRestartsRatherThanPilingUp) {
  mixer_.PlayGroup("Bowling-BallRoll_long_2");
  EXPECT_EQ(mixer_.LastVariation("Bowling-BallRoll_long_2"), "ball_roll");
  EXPECT_GT(Rms(Render(mixer_, 9600)), 0.05f);
  mixer_.PlayGroup("Bowling-BallRoll_long_2");
  Render(mixer_, kRamp);
  EXPECT_EQ(mixer_.voiceCount(), 1) << "a second roll takes the first one's place";
  EXPECT_GT(Rms(Render(mixer_, 4 * 48000)), 0.05f) << "the rumble loops past its clip's length";

  mixer_.StopGroup("Bowling-BallRoll_long_2");
  Render(mixer_, kRamp);
  EXPECT_EQ(Peak(Render(mixer_, 4800)), 0.0f);
  EXPECT_EQ(mixer_.voiceCount(), 0);
  EXPECT_EQ(mixer_.PlayCount("Bowling-BallRoll_long_2"), 2);
  EXPECT_EQ(mixer_.StopCount("Bowling-BallRoll_long_2"), 1);
}

TEST_F(MixerTest, TheGameGroupsExistOnTheEffectsBusAndSound) {
  for (const char* group : {"Bowling-BallRoll_long_2", "applause_short", "scifi laser gun10"}) {
    SCOPED_TRACE(group);
    SoundMixer mixer;
    mixer.StopMusic();
    EXPECT_TRUE(mixer.HasGroup(group));
    mixer.PlayGroup(group);
    EXPECT_GT(Rms(Render(mixer, 9600)), 0.01f);
    mixer.MuteBus("SoundFX");
    Render(mixer, kRamp);
    EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f) << "the group plays on SoundFX";
  }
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
    mixer.AddGroup("knocks", {.variations = {"pin_hit_1", "pin_hit_2", "pin_hit_3", "pin_hit_4"}, .voiceLimit = 64});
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
  mixer.AddGroup("crowd", {.variations = {"applause"}, .voiceLimit = 2});
  mixer.PlayGroup("crowd");
  mixer.PlayGroup("crowd");
  mixer.PlayGroup("crowd");
  int playing = 0;
  for (VoiceId id = 1; id <= 3; ++id) playing += mixer.IsPlaying(id);
  EXPECT_EQ(playing, 2);
  EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST_F(MixerTest, MutingThePlaylistsSilencesMusicOnly) {
  SoundMixer mixer;  // music plays from the start
  EXPECT_EQ(mixer.currentPlaylist(), "Main");
  EXPECT_EQ(mixer.currentTrack(), "music_1");
  EXPECT_GT(Rms(Render(mixer, 48000)), 0.02f);
  mixer.MuteAllPlaylists();
  EXPECT_TRUE(mixer.PlaylistsMuted());
  Render(mixer, kRamp);
  EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);

  auto clip = mixer.clips().Get("applause");
  mixer.PlayOneShot("applause", 0.5f);
  std::vector<float> out = Render(mixer, 4800);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * clip->samples[i]) << "sample " << i;

  mixer.UnmuteAllPlaylists();
  mixer.MuteBus("SoundFX");
  Render(mixer, kRamp);
  EXPECT_GT(Rms(Render(mixer, 4800)), 0.02f) << "the music is back, the effects are muted";
}

TEST_F(MixerTest, TracksFollowOneAnotherRoundThePlaylist) {
  SoundMixer mixer;
  EXPECT_FALSE(mixer.PlayPlaylist("no such list"));
  EXPECT_EQ(mixer.currentTrack(), "music_1");
  Render(mixer, 1024);
  mixer.NextTrack();
  EXPECT_EQ(mixer.currentTrack(), "music_2");
  mixer.NextTrack();
  mixer.NextTrack();
  EXPECT_EQ(mixer.currentTrack(), "music_1") << "after the last, the first";

  // Played through, a track hands over to the next by itself.
  mixer.AddPlaylist("Short", {"music_3", "music_2"});
  ASSERT_TRUE(mixer.PlayPlaylist("Short"));
  EXPECT_EQ(mixer.currentTrack(), "music_3");
  const int track = static_cast<int>(mixer.clips().Get("music_3")->frames());
  std::vector<float> out = Render(mixer, track + 48000, 1024);
  EXPECT_EQ(mixer.currentTrack(), "music_2");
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
  EXPECT_GT(Rms(Render(mixer, 48000)), 0.02f);  // the first track has faded in
  mixer.MuteBus("Music");
  Render(mixer, kRamp);
  EXPECT_EQ(Peak(Render(mixer, 4800)), 0.0f);
}

TEST_F(MixerTest, VoicesAreLimitedAndTheOldestOneShotMakesWay) {
  std::vector<VoiceId> ids;
  for (int i = 0; i < 100; ++i) ids.push_back(mixer_.PlayOneShot("applause", 0.1f));
  EXPECT_EQ(mixer_.voiceCount(), SoundMixer::kMaxVoices);
  EXPECT_FALSE(mixer_.IsPlaying(ids.front()));
  EXPECT_TRUE(mixer_.IsPlaying(ids.back()));
  EXPECT_TRUE(mixer_.IsPlaying(ids[100 - SoundMixer::kMaxVoices]));

  SoundMixer loops;
  loops.StopMusic();
  std::vector<VoiceId> held;
  for (int i = 0; i < SoundMixer::kMaxVoices; ++i) held.push_back(loops.PlayLooped("ball_roll", 0.01f));
  EXPECT_EQ(loops.PlayOneShot("pin_hit_1"), 0u) << "loops are never taken for a one-shot";
  for (VoiceId id : held) EXPECT_TRUE(loops.IsPlaying(id));
}

TEST_F(MixerTest, ManyLoudVoicesStayWithinFullScale) {
  for (int i = 0; i < 40; ++i) mixer_.PlayOneShot(i % 2 ? "applause" : "firework_burst", 1.0f);
  std::vector<float> out = Render(mixer_, 48000);
  EXPECT_GT(Peak(out), SoundMixer::kLinearLimit) << "the sum went into the soft clip";
  EXPECT_LE(Peak(out), 1.0f);
  for (float x : out) ASSERT_TRUE(std::isfinite(x));
}

TEST_F(MixerTest, StopVoiceEndsOneVoiceAndLeavesTheOthers) {
  VoiceId a = mixer_.PlayLooped("ball_roll", 0.3f);
  VoiceId b = mixer_.PlayLooped("ball_roll", 0.3f);
  Render(mixer_, 1024);
  mixer_.StopVoice(a);
  EXPECT_FALSE(mixer_.IsPlaying(a));
  Render(mixer_, kRamp);
  EXPECT_EQ(mixer_.voiceCount(), 1);
  EXPECT_TRUE(mixer_.IsPlaying(b));
}

TEST(MixerThreadTest, TheAudioThreadRendersWhileTheGameThreadPlaysStopsAndMutes) {
  SoundMixer mixer;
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
  mixer.AddGroup("knocks", {.variations = {"pin_hit_1", "pin_hit_2", "pin_hit_3", "pin_hit_4"}});
  for (int i = 0; i < 3000; ++i) {
    switch (i % 10) {
      case 0: mixer.PlayGroup("Bowling-BallRoll_long_2"); break;
      case 1: mixer.PlayGroup("knocks"); break;
      case 2: mixer.StopGroup("Bowling-BallRoll_long_2"); break;
      case 3: mixer.MuteBus("SoundFX"); break;
      case 4: mixer.UnmuteBus("SoundFX"); break;
      case 5: mixer.StopVoice(mixer.PlayOneShot("button_click", 0.5f)); break;
      case 6: mixer.PlayLooped("ball_roll", 0.2f); break;
      case 7: mixer.NextTrack(); break;
      case 8: i % 20 == 8 ? mixer.MuteAllPlaylists() : mixer.UnmuteAllPlaylists(); break;
      default: mixer.PlayPlaylist("Main"); break;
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
