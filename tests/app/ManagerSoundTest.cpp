// The music and sound-effect switches: what they do to the mixer and the store, which sound groups
// the Manager plays while effects are on or off, and what actually comes out of the mixer.

#include "app/Manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "engine/audio/AudioFixtures.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PreferenceStore.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

constexpr int kSecond = engine::kAudioSampleRate;

// What the mixer lets through: the music on its own, then each effect the game makes on its own.
struct Heard {
  bool music = false;
  std::vector<std::string> effectsHeard;   // audible
  std::vector<std::string> effectsSilent;  // exactly silent
};

// Renders the game's mixer as the sound card would: first the music (past its fade-in), then the
// music is ended and every kind of effect is played and rendered alone, from silence.
Heard Listen(TestGame& game) {
  engine::SoundMixer& mixer = game.engine().mixer();
  Manager& m = Manager::Instance();
  Heard heard;
  audio_test::Render(mixer, kSecond);  // the first track fades in over 0.75 s
  heard.music = audio_test::Rms(audio_test::Render(mixer, kSecond / 2)) > 0.005f;
  mixer.StopMusic();
  audio_test::Render(mixer, kSecond);  // and fades out as long

  engine::GameObject* speaker = game.engine().CreateObject("Speaker");
  auto* source = speaker->AddComponent<engine::AudioSource>();
  SoundManager& sounds = SoundManager::Instance();
  sounds.buttonClickSound = "button_click";
  sounds.openWindowSound = "window_open";
  sounds.endGameSound = "end_game";
  struct Effect {
    const char* what;
    std::function<void()> play;
  };
  const Effect effects[] = {
      {"rolling", [&] { m.playRollingSound(); }},
      {"strike applause", [&] { m.playStrikeSound(); }},
      {"rack laser", [&] { m.playBallCreateSound(); }},
      {"throw on an audio source", [&] { source->PlayOneShot("throw"); }},
      {"pin clatter on an audio source", [&] { source->PlayOneShot("pin_hit_2", 0.5f); }},
      {"button click", [&] { sounds.playButtonClickSound(); }},
      {"window opening", [&] { sounds.playOpenWindowSound(); }},
      {"end of game", [&] { sounds.playEndGameSound(); }},
  };
  for (const Effect& e : effects) {
    // Back to silence: whatever the previous effect left is stopped and faded out.
    for (const char* group : {"Bowling-BallRoll_long_2", "applause_short", "scifi laser gun10"}) mixer.StopGroup(group);
    source->Stop();
    if (sounds.audioSource) sounds.audioSource->Stop();
    audio_test::Render(mixer, audio_test::kRamp);
    EXPECT_EQ(audio_test::Peak(audio_test::Render(mixer, 512)), 0.0f) << "silence before " << e.what;
    e.play();
    std::vector<float> out = audio_test::Render(mixer, kSecond / 4);
    if (audio_test::Peak(out) == 0.0f) {
      heard.effectsSilent.push_back(e.what);
    } else if (audio_test::Rms(out) > 0.002f) {
      heard.effectsHeard.push_back(e.what);
    }
  }
  game.engine().Destroy(speaker);
  return heard;
}

TEST(ManagerSoundTest, WhatTheMixerPlaysFollowsEachSwitchAloneAndAgainAfterARestart) {
  struct Case {
    bool musicOn, soundOn;
  };
  const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("music ") + (c.musicOn ? "on" : "off") + ", effects " + (c.soundOn ? "on" : "off"));
    TestGame game;
    Manager& m = Manager::Instance();
    m.SetMusic(c.musicOn);
    m.SetSoundFx(c.soundOn);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "as switched" : "after a restart and a match start");
      Heard heard = Listen(game);
      EXPECT_EQ(heard.music, c.musicOn);
      const std::vector<std::string>& expectedAll = c.soundOn ? heard.effectsHeard : heard.effectsSilent;
      EXPECT_EQ(expectedAll.size(), 8u) << "heard " << heard.effectsHeard.size() << ", silent "
                                        << heard.effectsSilent.size();
      game.Restart();
      Manager::Instance().ApplyAudioSwitches();  // what every match and the main menu do at their start
    }
  }
}

TEST(ManagerSoundTest, ARumbleStoppedWhileEffectsAreOffDoesNotComeBackWhenTheyAreOnAgain) {
  TestGame game;
  Manager& m = Manager::Instance();
  engine::SoundMixer& mixer = game.engine().mixer();
  mixer.StopMusic();
  m.playRollingSound();
  EXPECT_GT(audio_test::Rms(audio_test::Render(mixer, kSecond / 4)), 0.002f);
  // The player opens the settings while the ball rolls and switches effects off; the ball then
  // reaches the end of the lane (or its life ends) and the rumble is told to stop.
  m.SetSoundFx(false);
  m.stopRollingSound();
  audio_test::Render(mixer, kSecond / 4);
  m.SetSoundFx(true);
  audio_test::Render(mixer, audio_test::kRamp);
  EXPECT_EQ(audio_test::Peak(audio_test::Render(mixer, kSecond)), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(ManagerSoundTest, TheSwitchesMuteTheMixerAndAreStoredAtOnce) {
  struct SwitchCase {
    const char* what;
    std::function<void(Manager&)> set;
    bool musicOn, soundOn;
    bool playlistsMuted, busMuted;
  };
  const SwitchCase cases[] = {
      {"music off", [](Manager& m) { m.SetMusic(false); }, false, true, true, false},
      {"music off and on again", [](Manager& m) {
         m.SetMusic(false);
         m.SetMusic(true);
       }, true, true, false, false},
      {"sound off", [](Manager& m) { m.SetSoundFx(false); }, true, false, false, true},
      {"sound off and on again", [](Manager& m) {
         m.SetSoundFx(false);
         m.SetSoundFx(true);
       }, true, true, false,
       false},
      {"both off", [](Manager& m) {
         m.SetSoundFx(false);
         m.SetMusic(false);
       }, false, false, true, true},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game;
    Manager& m = Manager::Instance();
    c.set(m);
    engine::Engine& e = game.engine();
    EXPECT_EQ(m.MusicOn(), c.musicOn);
    EXPECT_EQ(m.SoundFxOn(), c.soundOn);
    EXPECT_EQ(e.mixer().PlaylistsMuted(), c.playlistsMuted);
    EXPECT_EQ(e.mixer().IsBusMuted("SoundFX"), c.busMuted);
    EXPECT_EQ(e.prefs().GetString("Music"), c.musicOn ? "true" : "false");
    EXPECT_EQ(e.prefs().GetString("SoundFX"), c.soundOn ? "true" : "false");

    game.Restart();
    Manager& again = Manager::Instance();
    EXPECT_EQ(again.MusicOn(), c.musicOn);
    EXPECT_EQ(again.SoundFxOn(), c.soundOn);
    // Creation applies the music switch only; the effects bus waits for a menu or match start.
    EXPECT_EQ(game.engine().mixer().PlaylistsMuted(), c.playlistsMuted);
    EXPECT_FALSE(game.engine().mixer().IsBusMuted("SoundFX"));
    again.ApplyAudioSwitches();
    EXPECT_EQ(game.engine().mixer().IsBusMuted("SoundFX"), c.busMuted);
    EXPECT_EQ(game.engine().mixer().PlaylistsMuted(), c.playlistsMuted);
  }
}

TEST(ManagerSoundTest, ApplyAudioSwitchesBringsAMixerOutOfStepBackToTheSwitches) {
  TestGame game;
  Manager& m = Manager::Instance();
  m.SetMusic(false);
  m.SetSoundFx(false);
  engine::SoundMixer& mixer = game.engine().mixer();
  mixer.UnmuteAllPlaylists();  // as a mixer that comes with a newly loaded scene would be
  mixer.UnmuteBus("SoundFX");
  m.ApplyAudioSwitches();
  EXPECT_TRUE(mixer.PlaylistsMuted());
  EXPECT_TRUE(mixer.IsBusMuted("SoundFX"));
}

TEST(ManagerSoundTest, StoredEffectsOffAreOffAfterARestartAndTheMainMenuMutesTheBus) {
  TestGame game(/*realAssets=*/true);
  Manager::Instance().SetSoundFx(false);
  game.Restart();
  game.Load("MainMenu");
  game.RunFrames(1);
  EXPECT_FALSE(Manager::Instance().SoundFxOn());
  EXPECT_TRUE(Manager::Instance().MusicOn());
  EXPECT_TRUE(game.engine().mixer().IsBusMuted("SoundFX"));
  EXPECT_FALSE(game.engine().mixer().PlaylistsMuted());
}

TEST(ManagerSoundTest, TheGroupsSoundOnlyWhileEffectsAreOn) {
  struct GroupCase {
    const char* what;
    std::function<void(Manager&)> play;
    const char* group;
    bool stop;  // counts a stop instead of a play
  };
  const GroupCase cases[] = {
      {"rolling", [](Manager& m) { m.playRollingSound(); }, "Bowling-BallRoll_long_2", false},
      {"strike", [](Manager& m) { m.playStrikeSound(); }, "applause_short", false},
      {"pins set", [](Manager& m) { m.playBallCreateSound(); }, "scifi laser gun10", false},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game;
    Manager& m = Manager::Instance();
    engine::SoundMixer& mixer = game.engine().mixer();
    auto count = [&] { return c.stop ? mixer.StopCount(c.group) : mixer.PlayCount(c.group); };
    c.play(m);
    EXPECT_EQ(count(), 1);
    m.SetSoundFx(false);
    c.play(m);
    EXPECT_EQ(count(), 1) << "effects are off";
    m.SetMusic(false);
    m.SetSoundFx(true);
    c.play(m);
    EXPECT_EQ(count(), 2) << "the music switch has no say over effects";
  }
}

TEST(ManagerSoundTest, TheRumbleIsToldToStopWhateverTheEffectsSwitchSays) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "effects on" : "effects off");
    TestGame game;
    Manager& m = Manager::Instance();
    m.SetSoundFx(soundOn);
    m.stopRollingSound();
    EXPECT_EQ(game.engine().mixer().StopCount("Bowling-BallRoll_long_2"), 1);
  }
}

}  // namespace
