// The sound service: the shipped template and its clips, the play operations bound by name as
// buttons call them (clip, volume, overlap, bad clips and volumes), its own audio source, and how
// long it lives depending on where a scene places it.

#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioFixtures.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

std::string ShippedTemplate() {
  std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/templates/sound_manager.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    RegisterSoundComponents(game_.engine().registry());
    game_.WriteTemplate("sound_manager", ShippedTemplate());
    game_.WriteScene("Empty", R"({"objects": []})");
  }
  engine::SoundMixer& mixer() { return game_.engine().mixer(); }
  TestGame game_;
};

TEST_F(SoundManagerTest, TheShippedTemplateNamesClipsTheGameHasAtAudibleVolumesAndLivesOnAcrossLoads) {
  game_.WriteScene("Menu", R"({"objects": [{"template": "sound_manager", "name": "SoundManager"}]})");
  game_.Load("Menu");
  SoundManager& sounds = SoundManager::Instance();
  EXPECT_EQ(sounds.gameObject().name(), "SoundManager");
  EXPECT_EQ(sounds.throwBall, "throw");
  struct Clip {
    const char* what;
    const std::string& clip;
    float volume;
  };
  const Clip clips[] = {{"throw", sounds.throwBall, sounds.throwBallVolume},
                        {"window", sounds.openWindowSound, sounds.openWindowSoundVolume},
                        {"end of game", sounds.endGameSound, sounds.endGameSoundVolume},
                        {"button", sounds.buttonClickSound, sounds.buttonClickSoundVolume}};
  for (const Clip& c : clips) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(mixer().clips().Has(c.clip)) << "'" << c.clip << "'";
    EXPECT_GT(c.volume, 0.2f);
    EXPECT_LE(c.volume, 1.0f);
  }
  // One audio source of its own, however often it is switched off and on.
  ASSERT_TRUE(sounds.audioSource);
  sounds.SetEnabled(false);
  sounds.SetEnabled(true);
  EXPECT_EQ(sounds.gameObject().GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_EQ(sounds.audioSource.get(), sounds.gameObject().GetComponent<engine::AudioSource>());

  engine::Ref<SoundManager> kept(&sounds);
  game_.Load("Empty");
  ASSERT_TRUE(kept);
  EXPECT_EQ(&SoundManager::Instance(), kept.get());
  EXPECT_EQ(SoundManager::Instance().throwBall, "throw");
}

TEST(SoundManagerPlayTest, EachPlayOperationPlaysItsClipOnceAtItsVolume) {
  struct Case {
    const char* operation;
    std::string SoundManager::*clip;
    float SoundManager::*volume;
    const char* clipName;
    float setVolume;
    float heardVolume;  // the gain the clip should come out at; 0 for silence
  };
  const Case cases[] = {
      {"playButtonClickSound", &SoundManager::buttonClickSound, &SoundManager::buttonClickSoundVolume, "button_click", 0.5f, 0.5f},
      {"playOpenWindowSound", &SoundManager::openWindowSound, &SoundManager::openWindowSoundVolume, "window_open", 0.25f, 0.25f},
      {"playEndGameSound", &SoundManager::endGameSound, &SoundManager::endGameSoundVolume, "end_game", 0.8f, 0.8f},
      {"playButtonClickSound", &SoundManager::buttonClickSound, &SoundManager::buttonClickSoundVolume, "button_click", 1.7f, 1.0f},
      {"playButtonClickSound", &SoundManager::buttonClickSound, &SoundManager::buttonClickSoundVolume, "button_click", -0.3f, 0.0f},
      {"playEndGameSound", &SoundManager::endGameSound, &SoundManager::endGameSoundVolume, "no_such_clip", 1.0f, 0.0f},
      {"playOpenWindowSound", &SoundManager::openWindowSound, &SoundManager::openWindowSoundVolume, "", 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " with '" + c.clipName + "' at " + std::to_string(c.setVolume));
    TestGame game;
    RegisterSoundComponents(game.engine().registry());
    engine::SoundMixer& mix = game.engine().mixer();
    mix.StopMusic();
    SoundManager& sounds = SoundManager::Instance();
    sounds.*c.clip = c.clipName;
    sounds.*c.volume = c.setVolume;
    engine::LogCapture log;
    // As a button bound to the operation by name calls it.
    ASSERT_TRUE(game.engine().registry().Invoke(sounds, c.operation));
    auto clip = mix.clips().Get(c.clipName);
    const int frames = clip ? static_cast<int>(clip->frames()) : engine::kAudioSampleRate / 4;
    std::vector<float> out = audio_test::Render(mix, frames + 2000);
    if (c.heardVolume == 0.0f) {
      EXPECT_EQ(audio_test::Peak(out), 0.0f);
      if (!clip) {
        EXPECT_TRUE(log.Contains("SoundManager")) << "the missing clip is named in the log";
      }
      continue;
    }
    ASSERT_TRUE(clip);
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i)
      ASSERT_NEAR(out[i], c.heardVolume * clip->samples[i], 1e-6f) << "sample " << i;
    for (size_t i = 2 * static_cast<size_t>(frames); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "once only";
  }
}

TEST_F(SoundManagerTest, ASecondPlayOverlapsTheFirstInsteadOfCuttingItShort) {
  mixer().StopMusic();
  SoundManager& sounds = SoundManager::Instance();
  sounds.buttonClickSound = "button_click";
  sounds.buttonClickSoundVolume = 0.3f;  // the sum stays below the soft clip
  auto clip = mixer().clips().Get("button_click");
  ASSERT_TRUE(clip);
  const size_t length = clip->frames();
  ASSERT_GT(length, 200u);
  sounds.playButtonClickSound();
  audio_test::Render(mixer(), 100);
  sounds.playButtonClickSound();
  std::vector<float> out = audio_test::Render(mixer(), static_cast<int>(length));
  for (size_t f = 0; f + 100 < length; ++f)
    for (size_t ch = 0; ch < 2; ++ch) {
      const float want = 0.3f * (clip->samples[2 * (f + 100) + ch] + clip->samples[2 * f + ch]);
      ASSERT_NEAR(out[2 * f + ch], want, 1e-5f) << "frame " << f;
    }
}

TEST_F(SoundManagerTest, PlacedInsideAnotherObjectItLivesWithItsSceneAndLeavesTheSceneBehind) {
  engine::LogCapture log;
  game_.WriteScene("Match", R"({"objects": [{"name": "Match", "children": [
      {"name": "SoundManager", "components": [{"type": "SoundManager", "throwBall": "throw"}]}]}]})");
  game_.Load("Match");
  SoundManager& placed = SoundManager::Instance();
  EXPECT_EQ(placed.throwBall, "throw");
  EXPECT_FALSE(placed.gameObject().dontDestroyOnLoad());
  EXPECT_TRUE(log.Contains("not a top-level object"));
  engine::Ref<SoundManager> kept(&placed);
  game_.Load("Empty");
  // The match went with its scene instead of being carried along; the service is found anew.
  EXPECT_EQ(game_.engine().Find("Match"), nullptr);
  EXPECT_FALSE(kept);
  SoundManager& next = SoundManager::Instance();
  EXPECT_TRUE(next.gameObject().dontDestroyOnLoad());
  EXPECT_TRUE(next.throwBall.empty());
}

}  // namespace
