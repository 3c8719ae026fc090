// The music and sound-effect switches: what they do to the mixer and the store, and which sound
// groups the Manager plays while effects are on or off.

#include "app/Manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TestSupport.h"

namespace {

using testing_support::TestGame;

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
      {"rolling stops", [](Manager& m) { m.stopRollingSound(); }, "Bowling-BallRoll_long_2", true},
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

}  // namespace
