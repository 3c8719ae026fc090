// The audio source in a tiny scene: its fields from data, Play, PlayOneShot and Stop, its bus and
// that bus's mute, volume set between plays, unknown clips, and its voices ending with it.

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "support/EngineSupport.h"

namespace audio_test {
namespace {

using engine::AudioSource;

// Sources are driven through their own methods and judged by the samples and voice count of the
// engine's mixer. Rendering is what moves the sound forward, so a test decides how far a clip has
// played by how many frames it renders. In this scene Speaker starts by itself on load, Radio is a
// loop that waits for Play, and Plain leaves its fields at their defaults. Most tests silence
// Speaker first and then work with one of the other two.
const char* kScene = R"({"objects": [
  {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "beep", "volume": 0.5,
                                      "playOnAwake": true}]},
  {"name": "Radio", "components": [{"type": "AudioSource", "clip": "hum", "loop": true, "bus": "Music"}]},
  {"name": "Plain", "components": [{"type": "AudioSource"}]}
]})";

// GoogleTest builds a new fixture for each test, so voices, mutes and changed fields never carry
// over to the next one.
class AudioSourceTest : public testing::Test {
 protected:
  AudioSourceTest() {
    AddTestSounds(mixer());  // before the load: the speaker plays on awake
    game_.WriteScene("Sound", kScene);
    game_.Load("Sound");
  }
  engine::SoundMixer& mixer() { return game_.engine().mixer(); }
  AudioSource* Source(const char* object) { return game_.engine().Find(object)->GetComponent<AudioSource>(); }
  /// Stops the speaker that began at load, so only what the test plays sounds.
  void Hush() {
    Source("Speaker")->Stop();
    // A stopped voice ramps down instead of ending at once. Rendering that tail away here keeps it
    // out of the output and the voice counts that follow.
    Render(mixer(), kRamp);
  }

  testing_support::TestEngine game_;
};

TEST_F(AudioSourceTest, FieldsComeFromTheSceneWithTheirDefaults) {
  AudioSource* speaker = Source("Speaker");
  EXPECT_EQ(speaker->clip, "beep");
  EXPECT_FLOAT_EQ(speaker->volume, 0.5f);
  EXPECT_TRUE(speaker->playOnAwake);
  // The scene gives Speaker no bus, so this is the default; Radio names its own.
  EXPECT_EQ(speaker->bus, "SoundFX");
  AudioSource* plain = Source("Plain");
  EXPECT_EQ(plain->clip, "");
  EXPECT_FLOAT_EQ(plain->volume, 1.0f);
  EXPECT_FALSE(plain->loop);
  EXPECT_FALSE(plain->playOnAwake);
  EXPECT_EQ(plain->bus, "SoundFX");
  EXPECT_EQ(Source("Radio")->bus, "Music");
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysItsClipOnItsBusAndTheMutedBusSilencesIt) {
  AudioSource* speaker = Source("Speaker");
  EXPECT_TRUE(speaker->isPlaying());
  auto clip = mixer().clips().Get("beep");
  std::vector<float> out = Render(mixer(), 4800);
  // Nothing was rendered since the load, so output and clip line up from sample 0, scaled by the
  // volume of 0.5. ASSERT stops at the first mismatch instead of reporting thousands.
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.5f * clip->samples[i]) << "sample " << i;

  mixer().MuteBus("SoundFX");
  Render(mixer(), kRamp);
  // Playing again starts the beep from its beginning, so the silence below comes from the mute and
  // not from a clip that has run out.
  speaker->Play();
  EXPECT_EQ(Peak(Render(mixer(), 4800)), 0.0f);
  mixer().UnmuteBus("SoundFX");
  speaker->Play();
  EXPECT_GT(Rms(Render(mixer(), 4800)), 0.01f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheVolumeSetBeforeEach) {
  Hush();
  AudioSource* plain = Source("Plain");
  auto a = mixer().clips().Get("beep");
  auto b = mixer().clips().Get("tick");
  plain->volume = 0.2f;
  plain->PlayOneShot("beep");
  Render(mixer(), 500);
  // The beep already playing keeps its 0.2; the new volume counts only for one-shots started after
  // it.
  plain->volume = 0.8f;
  plain->PlayOneShot("tick", 0.5f);  // 0.8 * 0.5
  std::vector<float> out = Render(mixer(), 3000);
  // Samples are interleaved stereo, so the 500 frames already rendered put the beep 1000 samples
  // in, while the tick starts at 0. The tick adds nothing once its samples run out.
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_NEAR(out[i], 0.2f * a->samples[1000 + i] + 0.4f * (i < b->samples.size() ? b->samples[i] : 0.0f), 1e-6f)
        << "sample " << i;
  EXPECT_TRUE(plain->isPlaying());
  Render(mixer(), 48000);
  EXPECT_FALSE(plain->isPlaying()) << "both played out";
}

TEST_F(AudioSourceTest, PlayAndStopByNameDriveALoopOnTheMusicBus) {
  Hush();
  AudioSource* radio = Source("Radio");
  EXPECT_FALSE(radio->isPlaying());
  // Play is called through the registry by its name, so the test also covers that the name is
  // bound to the method.
  ASSERT_TRUE(game_.engine().registry().Invoke(*radio, "Play"));
  EXPECT_TRUE(radio->isPlaying());
  // 97000 frames, well past the end of the 1 s hum, so a clip played only once would have
  // finished.
  Render(mixer(), 2 * 48000 + 1000);
  EXPECT_TRUE(radio->isPlaying()) << "it loops past its clip's end";
  mixer().MuteBus("SoundFX");
  Render(mixer(), kRamp);
  EXPECT_GT(Rms(Render(mixer(), 4800)), 0.02f) << "it plays on its own bus";
  ASSERT_TRUE(game_.engine().registry().Invoke(*radio, "Stop"));
  // The source counts as stopped at once, although its ramp is not yet rendered; true silence is
  // checked only after that.
  EXPECT_FALSE(radio->isPlaying());
  Render(mixer(), kRamp);
  EXPECT_EQ(Peak(Render(mixer(), 4800)), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsItsClipWhileOneShotsGoOn) {
  Hush();
  AudioSource* plain = Source("Plain");
  plain->clip = "beep";
  plain->Play();
  plain->PlayOneShot("hum");  // a loop's clip, played once
  plain->Play();
  // Three voices were started. The render lets the replaced beep finish its ramp, which leaves the
  // second beep and the hum.
  Render(mixer(), kRamp);
  EXPECT_EQ(mixer().voiceCount(), 2) << "the first Play gave way, the one-shot goes on";
}

TEST_F(AudioSourceTest, AnUnknownClipPlaysNothingAndIsLoggedOncePerName) {
  Hush();
  AudioSource* plain = Source("Plain");
  // Each name is asked for twice below and must be logged once, whether it comes through
  // PlayOneShot or through Play.
  engine::LogCapture log;
  plain->PlayOneShot("no_such_clip");
  plain->PlayOneShot("no_such_clip");
  plain->clip = "also_missing";
  plain->Play();
  plain->Play();
  EXPECT_FALSE(plain->isPlaying());
  EXPECT_EQ(mixer().voiceCount(), 0);
  EXPECT_EQ(log.Count("AudioSource on 'Plain': no sound clip named 'no_such_clip'; it plays nothing"), 1);
  EXPECT_EQ(log.Count("AudioSource on 'Plain': no sound clip named 'also_missing'; it plays nothing"), 1);
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingTheSourceStopsItsVoices) {
  struct EndCase {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the engine and the source
    // are passed in.
    void (*end)(testing_support::TestEngine&, AudioSource*);
  };
  const EndCase cases[] = {
      {"disabled", [](testing_support::TestEngine&, AudioSource* s) { s->SetEnabled(false); }},
      {"deactivated", [](testing_support::TestEngine&, AudioSource* s) { s->gameObject().SetActive(false); }},
      {"destroyed", [](testing_support::TestEngine& g, AudioSource* s) {
         // The frame lets the destruction take effect. The source must be treated as gone
         // afterwards, so the loop reads only the mixer once `end` has run.
         g.engine().Destroy(&s->gameObject());
         g.RunFrames(1);
       }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own engine, since the one before leaves its radio disabled, inactive or
    // destroyed.
    testing_support::TestEngine game;
    engine::SoundMixer& mixer = game.engine().mixer();
    AddTestSounds(mixer);
    game.WriteScene("Sound", kScene);
    game.Load("Sound");
    AudioSource* radio = game.engine().Find("Radio")->GetComponent<AudioSource>();
    radio->Play();
    radio->PlayOneShot("beep");
    // With Speaker out of the way, the two voices counted below are the radio's looping hum and
    // its beep. The render outlasts Speaker's ramp but not the beep.
    game.engine().Find("Speaker")->GetComponent<AudioSource>()->SetEnabled(false);
    Render(mixer, 1024);
    EXPECT_EQ(mixer.voiceCount(), 2);
    c.end(game, radio);
    Render(mixer, kRamp);
    // The hum would loop forever and the beep still has sound left, so a count of 0 means both
    // were stopped, not played out.
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(Peak(Render(mixer, 1024)), 0.0f);
  }
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothing) {
  Hush();
  AudioSource* plain = Source("Plain");
  plain->SetEnabled(false);
  plain->PlayOneShot("beep");
  EXPECT_EQ(mixer().voiceCount(), 0);
  plain->SetEnabled(true);
  plain->PlayOneShot("beep");
  // One voice, not two: the request made while the source was disabled is dropped, not held back
  // until it is enabled.
  EXPECT_EQ(mixer().voiceCount(), 1);
}

// This stands outside the fixture because its load is meant to fail. LoadNow's result is true when
// there is an error, and ASSERT guards the dereference that follows.
TEST(AudioSourceDataTest, AFieldOfTheWrongKindFailsTheLoadWithItsName) {
  testing_support::TestEngine game;
  game.WriteScene("Bad", R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "beep", "volume": "loud"}]}]})");
  auto err = game.engine().scenes().LoadNow("Bad");
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("volume"), std::string::npos) << *err;
}

}  // namespace
}  // namespace audio_test
