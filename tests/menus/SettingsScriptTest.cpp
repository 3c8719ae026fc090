// The settings window of the pause menu, in the match HUD: it shows the Manager's settings, stores
// a change only when the player makes one, and its control mode really decides how a ball steers.

#include "menus/SettingsScript.h"

#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Toggle.h"
#include "hud/InGameMenu.h"
#include "match/BowlingScript.h"
#include "match/MatchFixture.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;

class SettingsWindowTest : public ::testing::Test {
 protected:
  SettingsWindowTest() : game(true) {}

  engine::Engine& engine() { return game.engine(); }
  Manager& manager() { return Manager::Instance(); }
  engine::PreferenceStore& prefs() { return engine().prefs(); }

  /// The match HUD with its settings window open.
  InGameMenu* Open() {
    GameObject* root = engine().Instantiate("hud_match", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!root) return nullptr;
    hudRoot = root;
    game.RunFrames(1);
    hud = root->GetComponent<InGameMenu>();
    hud->OnSettingButton();
    game.RunFrames(1);
    return hud;
  }
  GameObject* Obj(const std::string& below) {
    engine::Transform* t = hudRoot->transform().Find("Settings/Panel/" + below);
    EXPECT_TRUE(t) << below;
    return t ? &t->gameObject() : nullptr;
  }
  engine::Toggle* Toggle(const std::string& below) { return Obj(below)->GetComponent<engine::Toggle>(); }
  bool On(const std::string& below) { return Toggle(below)->isOn; }
  void Tap(const std::string& below) { ASSERT_TRUE(game.TapWidget(Obj(below))); }

  testing_support::TestGame game;
  GameObject* hudRoot = nullptr;
  InGameMenu* hud = nullptr;
};

struct ModeCase {
  bool swipe, tilt;
  const char* shown;  // the one control-mode toggle on
};

class SettingsModes : public SettingsWindowTest, public ::testing::WithParamInterface<ModeCase> {};

// The window shows the stored flags and, setting its own toggles, stores nothing.
TEST_P(SettingsModes, TheWindowShowsTheStoredControlModeAndStoresNothingByItself) {
  const ModeCase& c = GetParam();
  manager().SetAllowedSwipe(c.swipe);
  manager().SetAllowedTilt(c.tilt);
  manager().SetMusic(false);
  game.RunFrames(1);
  const int writes = prefs().WriteCount();
  ASSERT_TRUE(Open());
  for (const char* mode : {"Modes/None", "Modes/Swipe", "Modes/Tilt", "Modes/Both"})
    EXPECT_EQ(On(mode), std::string("Modes/") + c.shown == mode) << mode;
  EXPECT_FALSE(On("Music/Toggle"));
  EXPECT_TRUE(On("Sound/Toggle"));
  EXPECT_TRUE(On("Camera/Toggle"));
  game.RunFrames(2);
  EXPECT_EQ(prefs().WriteCount(), writes) << "opening the window wrote the settings";
  EXPECT_EQ(manager().isAllowedSwipe(), c.swipe);
  EXPECT_EQ(manager().isAllowedTilt(), c.tilt);
}

INSTANTIATE_TEST_SUITE_P(Flags, SettingsModes,
                         ::testing::Values(ModeCase{true, true, "Both"}, ModeCase{true, false, "Swipe"},
                                           ModeCase{false, true, "Tilt"}, ModeCase{false, false, "None"}),
                         [](const auto& info) { return std::string(info.param.shown); });

TEST_F(SettingsWindowTest, EachToggleThePlayerChangesIsStoredAtOnce) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(On("Modes/Swipe"));

  Tap("Modes/None");
  EXPECT_FALSE(On("Modes/Swipe")) << "the control modes are one group";
  EXPECT_FALSE(manager().isAllowedSwipe());
  EXPECT_FALSE(manager().isAllowedTilt());
  EXPECT_EQ(prefs().GetString("AllowSwipe"), "false");
  EXPECT_EQ(prefs().GetString("AllowTilt"), "false");

  Tap("Modes/Both");
  EXPECT_EQ(prefs().GetString("AllowSwipe"), "true");
  EXPECT_EQ(prefs().GetString("AllowTilt"), "true");
  Tap("Modes/Tilt");
  EXPECT_EQ(prefs().GetString("AllowSwipe"), "false");
  EXPECT_EQ(prefs().GetString("AllowTilt"), "true");

  Tap("Camera/Toggle");
  EXPECT_FALSE(On("Camera/Toggle"));
  EXPECT_EQ(prefs().GetInt("DestCameraMode"), 2);
  EXPECT_EQ(manager().GetDestCameraMode(), Manager::Static);
  Tap("Camera/Toggle");
  EXPECT_EQ(prefs().GetInt("DestCameraMode"), 1);

  ASSERT_FALSE(On("QuickCount/Toggle")) << "the quick count starts off";
  Tap("QuickCount/Toggle");
  EXPECT_TRUE(manager().IsQuickCount());
  EXPECT_EQ(prefs().GetString("QuickCount"), "true");
  Tap("QuickCount/Toggle");
  EXPECT_FALSE(manager().IsQuickCount());
  EXPECT_EQ(prefs().GetString("QuickCount"), "false");

  ASSERT_TRUE(On("AntiAliasing/Toggle")) << "the anti-aliasing starts on";
  Tap("AntiAliasing/Toggle");
  EXPECT_FALSE(manager().IsAntiAliasing());
  EXPECT_EQ(prefs().GetInt("AntiAliasing", -1), 0);
  Tap("AntiAliasing/Toggle");
  EXPECT_TRUE(manager().IsAntiAliasing());
  EXPECT_EQ(prefs().GetInt("AntiAliasing", -1), 1);

  ASSERT_FALSE(engine().mixer().PlaylistsMuted());
  Tap("Music/Toggle");
  EXPECT_TRUE(engine().mixer().PlaylistsMuted()) << "music off mutes at once";
  EXPECT_EQ(prefs().GetString("Music"), "false");
  Tap("Sound/Toggle");
  EXPECT_TRUE(engine().mixer().IsBusMuted("SoundFX"));
  EXPECT_EQ(prefs().GetString("SoundFX"), "false");
}

// A damaged preference file: every bad switch falls back, says so, and the window shows the result.
TEST_F(SettingsWindowTest, BadStoredSettingsFallBackWithAWarningAndTheWindowStillOpens) {
  manager();  // a first run stores its defaults: these values come after
  prefs().SetInt("DestCameraMode", 7);
  prefs().SetString("Music", "loud");
  prefs().SetInt("AllowTilt", 3);
  prefs().SetString("AllowSwipe", "");
  prefs().SetString("QuickCount", "on");
  prefs().SetInt("AntiAliasing", 0);
  engine::LogCapture log;
  manager().LoadData();
  EXPECT_TRUE(log.Contains("\"DestCameraMode\" holds 7"));
  EXPECT_TRUE(log.Contains("\"Music\" holds \"loud\""));
  EXPECT_TRUE(log.Contains("\"AllowTilt\" holds an integer"));
  EXPECT_TRUE(log.Contains("\"AllowSwipe\" holds \"\""));
  EXPECT_TRUE(log.Contains("\"QuickCount\" holds \"on\""));
  EXPECT_FALSE(manager().IsQuickCount());
  EXPECT_EQ(manager().GetDestCameraMode(), Manager::Follow);
  EXPECT_FALSE(manager().MusicOn());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(On("Camera/Toggle"));
  EXPECT_FALSE(On("Music/Toggle"));
  EXPECT_TRUE(On("Modes/Both"));
  EXPECT_FALSE(On("QuickCount/Toggle"));
  EXPECT_FALSE(On("AntiAliasing/Toggle")) << "a stored 0 shows as off, and opening the window stores nothing";
  EXPECT_EQ(prefs().GetInt("AntiAliasing", -1), 0);
}

// ---- the control mode in a real match ----

enum class Steer { Swipe, Tilt };

struct SteerCase {
  const char* mode;  // the toggle chosen in the window
  Steer input;
  bool steers;
};

class ControlModeSteering : public match_test::MatchTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(ControlModeSteering, OnlyTheChosenControlsSteerTheRollingBall) {
  const SteerCase& c = GetParam();
  manager().GetScoreCalc().SetPlayerMode(ScoreCalc::SingleMode);
  LoadMatch();
  WaitForBall();
  InGameMenu* hud = bowling()->inGameMenuScript.get();
  ASSERT_TRUE(hud);
  hud->OnPauseButton();
  hud->OnSettingButton();
  engine::Transform* toggle = hud->settings->transform().Find(std::string("Panel/Modes/") + c.mode);
  ASSERT_TRUE(toggle);
  ASSERT_TRUE(game_.TapWidget(&toggle->gameObject()));
  hud->OnBackFromSettings();
  WaitForBall();

  if (c.input == Steer::Tilt) engine().input().PushTilt(0.25f);
  Throw(90.0f, 1500.0f);
  ASSERT_TRUE(bowling()->hasThrow);
  if (c.input == Steer::Swipe) {
    game_.RunSeconds(0.2f);
    glm::vec2 p(270, 300);
    engine().input().PushPress(p);
    game_.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
      engine().input().PushMove(p + glm::vec2(15.0f * i, 0));
      game_.RunFrames(1);
    }
    engine().input().PushRelease(p + glm::vec2(150, 0));
  }
  game_.RunSeconds(1.0f);
  const float x = bowling()->ball()->transform().position().x;
  engine().input().PushTilt(0.0f);
  if (c.steers)
    EXPECT_LT(x, -0.05f) << "a push to the right moves the ball to the player's right (-x)";
  else
    EXPECT_NEAR(x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ControlModeSteering,
                         ::testing::Values(SteerCase{"Tilt", Steer::Swipe, false}, SteerCase{"Tilt", Steer::Tilt, true},
                                           SteerCase{"Swipe", Steer::Tilt, false},
                                           SteerCase{"Swipe", Steer::Swipe, true},
                                           SteerCase{"None", Steer::Swipe, false},
                                           SteerCase{"None", Steer::Tilt, false},
                                           SteerCase{"Both", Steer::Swipe, true}, SteerCase{"Both", Steer::Tilt, true}),
                         [](const auto& info) {
                           const bool swipe = info.param.input == Steer::Swipe;
                           return std::string(info.param.mode) + (swipe ? "_Swipe" : "_Tilt");
                         });

}  // namespace
