// The Manager's settings and their preference keys: the first run, a restart, what stored values
// load as, the setters, player names, device class and interface language.

#include "app/Manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FirstRunPrefs.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Localization.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using app_test::FirstRunPrefs;
using app_test::ReadPrefsFile;
using testing_support::TestGame;

TEST(ManagerFirstRunTest, AFreshDeviceStoresExactlyTheFirstRunSettings) {
  TestGame game;
  engine::LogCapture log;
  Manager& m = Manager::Instance();
  EXPECT_TRUE(log.Has("Manager created"));
  EXPECT_TRUE(log.Has("First installation"));
  EXPECT_FALSE(log.Has("Start LoadData"));
  EXPECT_EQ(ReadPrefsFile(game.data().path()), FirstRunPrefs());
  EXPECT_FALSE(game.engine().prefs().HasKey("CPUMode"));

  EXPECT_EQ(m.gameObject().name(), "Manager");
  EXPECT_TRUE(m.gameObject().dontDestroyOnLoad());
  EXPECT_EQ(m.getCPUMode(), Manager::Easy);
  EXPECT_EQ(m.GetDestCameraMode(), Manager::Follow);
  EXPECT_TRUE(m.isAllowedSwipe());
  EXPECT_FALSE(m.isAllowedTilt());
  EXPECT_TRUE(m.MusicOn());
  EXPECT_TRUE(m.SoundFxOn());
  EXPECT_TRUE(m.IsHighGraphic());
  EXPECT_TRUE(m.IsHighResolution());
  EXPECT_FALSE(m.isAmazon());
  EXPECT_FALSE(m.IsTestingOnly());
  EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::SingleMode);
}

TEST(ManagerFirstRunTest, AFirstRunWritesItsWholeKeySetInOneWrite) {
  // Written key by key, a first run killed after its first write would leave the returning
  // player's mark without the rest, and the next start would take music and sound as off.
  TestGame game;
  Manager::Instance();
  EXPECT_EQ(game.engine().prefs().WriteCount(), 1);
  EXPECT_EQ(ReadPrefsFile(game.data().path()), FirstRunPrefs());
}

TEST(ManagerFirstRunTest, ARestartAndItsFramesWriteNothingWhenNothingChanges) {
  TestGame game;
  Manager::Instance();
  game.Restart();
  Manager::Instance();
  game.RunFrames(30);
  EXPECT_EQ(game.engine().prefs().WriteCount(), 0);
  EXPECT_EQ(ReadPrefsFile(game.data().path()), FirstRunPrefs());
}

TEST(ManagerFirstRunTest, SettingsThatCannotBeSavedAreSaidOnce) {
  TestGame game;
  // A folder where the store puts its temporary file makes every write fail, even for root.
  fs::path blocker = game.data().path() / ("prefs.json.tmp-" + std::to_string(::getpid()));
  fs::create_directory(blocker);
  engine::LogCapture log;
  Manager& m = Manager::Instance();
  m.SetAllowedTilt(true);
  m.SetMusic(false);
  m.GetScoreCalc().SetPlayer2Name("Bob");
  int warnings = 0;
  for (const std::string& line : log.Lines())
    if (line.find("Preferences not saved") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(m.isAllowedTilt()) << "the settings still hold for this run";
  fs::remove(blocker);
}

TEST(ManagerFirstRunTest, ARestartLoadsTheStoredSettingsAndChangesNoneOfThem) {
  TestGame game;
  Manager::Instance();
  nlohmann::json before = ReadPrefsFile(game.data().path());

  game.Restart();
  engine::LogCapture log;
  Manager& m = Manager::Instance();
  EXPECT_TRUE(log.Has("Start LoadData"));
  EXPECT_FALSE(log.Has("First installation"));
  EXPECT_EQ(ReadPrefsFile(game.data().path()), before);
  EXPECT_EQ(ReadPrefsFile(game.data().path()), FirstRunPrefs());
  EXPECT_EQ(m.getCPUMode(), Manager::Easy) << "the absent computer strength loads as Easy";
  EXPECT_TRUE(m.MusicOn());
  EXPECT_TRUE(m.SoundFxOn());
  EXPECT_FALSE(m.isAllowedTilt());
  EXPECT_EQ(m.GetScoreCalc().GetPlayer4Name(), "Player 4");
}

TEST(ManagerFirstRunTest, ARestartKeepsEveryChangedSettingAsItWas) {
  TestGame game;
  game.WriteScene("Bowling_beach", R"({"objects": []})");
  game.Load("Bowling_beach");
  {
    Manager& m = Manager::Instance();
    m.SaveBowlingScore(170);
    m.setCPUMode(Manager::Challenging);
    m.SetDestCameraMode(Manager::Static);
    m.SetAllowedSwipe(false);
    m.SetAllowedTilt(true);
    m.SetMusic(false);
    m.SetSoundFx(false);
    ScoreCalc& calc = m.GetScoreCalc();
    calc.SetPlayerMode(ScoreCalc::FourPlayerMode);
    calc.SetPlayer1Name("Ann");
    calc.SetPlayer2Name("Bob");
    calc.SetPlayer3Name("Cy");
    calc.SetPlayer4Name("Di");
  }
  nlohmann::json before = ReadPrefsFile(game.data().path());

  game.Restart();
  game.Load("Bowling_beach");
  Manager& m = Manager::Instance();
  EXPECT_EQ(ReadPrefsFile(game.data().path()), before);
  EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 170);
  EXPECT_EQ(m.getCPUMode(), Manager::Challenging);
  EXPECT_EQ(m.GetDestCameraMode(), Manager::Static);
  EXPECT_FALSE(m.isAllowedSwipe());
  EXPECT_TRUE(m.isAllowedTilt());
  EXPECT_FALSE(m.MusicOn());
  EXPECT_FALSE(m.SoundFxOn());
  ScoreCalc& calc = m.GetScoreCalc();
  EXPECT_EQ(calc.GetPlayerMode(), ScoreCalc::FourPlayerMode);
  EXPECT_EQ(calc.GetPlayer1Name(), "Ann");
  EXPECT_EQ(calc.GetPlayer2Name(), "Bob");
  EXPECT_EQ(calc.GetPlayer3Name(), "Cy");
  EXPECT_EQ(calc.GetPlayer4Name(), "Di");
}

// One stored setting on a device that has run the game before, and what the Manager makes of it.
struct StoredCase {
  const char* what;
  std::function<void(engine::PreferenceStore&)> store;
  std::function<void(Manager&, engine::Engine&)> expect;
};

TEST(ManagerLoadTest, StoredValuesLoadWithTheirFallBacks) {
  using P = engine::PreferenceStore;
  using E = engine::Engine;
  const StoredCase cases[] = {
      {"CPUMode 0 is Easy", [](P& p) { p.SetInt("CPUMode", 0); },
       [](Manager& m, E&) { EXPECT_EQ(m.getCPUMode(), Manager::Easy); }},
      {"CPUMode 2 is Challenging", [](P& p) { p.SetInt("CPUMode", 2); },
       [](Manager& m, E&) { EXPECT_EQ(m.getCPUMode(), Manager::Challenging); }},
      {"CPUMode 3 is HardToWin", [](P& p) { p.SetInt("CPUMode", 3); },
       [](Manager& m, E&) { EXPECT_EQ(m.getCPUMode(), Manager::HardToWin); }},
      {"CPUMode 4 is Easy", [](P& p) { p.SetInt("CPUMode", 4); },
       [](Manager& m, E&) { EXPECT_EQ(m.getCPUMode(), Manager::Easy); }},
      {"CPUMode as text is Easy", [](P& p) { p.SetString("CPUMode", "3"); },
       [](Manager& m, E&) { EXPECT_EQ(m.getCPUMode(), Manager::Easy); }},
      {"DestCameraMode 7 is Follow", [](P& p) { p.SetInt("DestCameraMode", 7); },
       [](Manager& m, E&) { EXPECT_EQ(m.GetDestCameraMode(), Manager::Follow); }},
      {"DestCameraMode 2 is Static", [](P& p) { p.SetInt("DestCameraMode", 2); },
       [](Manager& m, E&) { EXPECT_EQ(m.GetDestCameraMode(), Manager::Static); }},
      {"PlayerMode 9 is single and stored back as 1", [](P& p) { p.SetInt("PlayerMode", 9); },
       [](Manager& m, E& e) {
         EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::SingleMode);
         EXPECT_EQ(e.prefs().GetInt("PlayerMode"), 1);
       }},
      {"PlayerMode missing is single and stored as 1", [](P& p) { p.DeleteKey("PlayerMode"); },
       [](Manager& m, E& e) {
         EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::SingleMode);
         EXPECT_EQ(e.prefs().GetInt("PlayerMode"), 1);
       }},
      {"PlayerMode 4 is three players", [](P& p) { p.SetInt("PlayerMode", 4); },
       [](Manager& m, E& e) {
         EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::ThreePlayerMode);
         EXPECT_EQ(e.prefs().GetInt("PlayerMode"), 4);
       }},
      {"AllowTilt missing is allowed", [](P& p) { p.DeleteKey("AllowTilt"); },
       [](Manager& m, E&) { EXPECT_TRUE(m.isAllowedTilt()); }},
      {"AllowTilt false is not allowed", [](P& p) { p.SetString("AllowTilt", "false"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.isAllowedTilt()); }},
      {"QuickCount missing is off", [](P& p) { p.DeleteKey("QuickCount"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.IsQuickCount()); }},
      {"QuickCount true is on", [](P& p) { p.SetString("QuickCount", "true"); },
       [](Manager& m, E&) { EXPECT_TRUE(m.IsQuickCount()); }},
      {"AntiAliasing missing is on", [](P& p) { p.DeleteKey("AntiAliasing"); },
       [](Manager& m, E&) { EXPECT_TRUE(m.IsAntiAliasing()); }},
      {"AntiAliasing 0 is off", [](P& p) { p.SetInt("AntiAliasing", 0); },
       [](Manager& m, E&) { EXPECT_FALSE(m.IsAntiAliasing()); }},
      {"AllowSwipe missing is allowed", [](P& p) { p.DeleteKey("AllowSwipe"); },
       [](Manager& m, E&) { EXPECT_TRUE(m.isAllowedSwipe()); }},
      {"AllowSwipe other text is allowed", [](P& p) { p.SetString("AllowSwipe", "no"); },
       [](Manager& m, E&) { EXPECT_TRUE(m.isAllowedSwipe()); }},
      {"AllowSwipe false is not allowed", [](P& p) { p.SetString("AllowSwipe", "false"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.isAllowedSwipe()); }},
      {"Music missing is off, muted and stored", [](P& p) { p.DeleteKey("Music"); },
       [](Manager& m, E& e) {
         EXPECT_FALSE(m.MusicOn());
         EXPECT_TRUE(e.mixer().PlaylistsMuted());
         EXPECT_EQ(e.prefs().GetString("Music"), "false");
       }},
      {"Music TRUE in capitals is off", [](P& p) { p.SetString("Music", "TRUE"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.MusicOn()); }},
      {"Music false is off and muted", [](P& p) { p.SetString("Music", "false"); },
       [](Manager& m, E& e) {
         EXPECT_FALSE(m.MusicOn());
         EXPECT_TRUE(e.mixer().PlaylistsMuted());
       }},
      {"SoundFX false is off", [](P& p) { p.SetString("SoundFX", "false"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.SoundFxOn()); }},
      {"SoundFX missing is off", [](P& p) { p.DeleteKey("SoundFX"); },
       [](Manager& m, E&) { EXPECT_FALSE(m.SoundFxOn()); }},
      {"an empty name is the default", [](P& p) { p.SetString("Player3Name", ""); },
       [](Manager& m, E& e) {
         EXPECT_EQ(m.GetScoreCalc().GetPlayer3Name(), "Player 3");
         EXPECT_EQ(e.prefs().GetString("Player3Name"), "Player 3");
       }},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game;
    Manager::Instance();  // a first run writes the full set; the case then changes one key
    c.store(game.engine().prefs());
    game.Restart();
    Manager& m = Manager::Instance();
    c.expect(m, game.engine());
  }
}

// A setter, the key it writes and the value stored, and what a restart then loads.
struct SetterCase {
  const char* what;
  std::function<void(Manager&)> set;
  const char* key;
  nlohmann::json stored;
  std::function<void(Manager&)> afterRestart;
};

TEST(ManagerSetterTest, EverySetterWritesItsKeyAtOnceAndTheValueComesBackAfterARestart) {
  const SetterCase cases[] = {
      {"computer strength", [](Manager& m) { m.setCPUMode(Manager::HardToWin); }, "CPUMode", 3,
       [](Manager& m) { EXPECT_EQ(m.getCPUMode(), Manager::HardToWin); }},
      {"computer strength challenging", [](Manager& m) { m.setCPUMode(Manager::Challenging); }, "CPUMode", 2,
       [](Manager& m) { EXPECT_EQ(m.getCPUMode(), Manager::Challenging); }},
      {"camera static", [](Manager& m) { m.SetDestCameraMode(Manager::Static); }, "DestCameraMode", 2,
       [](Manager& m) { EXPECT_EQ(m.GetDestCameraMode(), Manager::Static); }},
      {"camera mode 7 is stored as 2", [](Manager& m) { m.SetDestCameraMode(7); }, "DestCameraMode", 2,
       [](Manager& m) { EXPECT_EQ(m.GetDestCameraMode(), Manager::Static); }},
      {"camera follow", [](Manager& m) { m.SetDestCameraMode(Manager::Follow); }, "DestCameraMode", 1,
       [](Manager& m) { EXPECT_EQ(m.GetDestCameraMode(), Manager::Follow); }},
      {"swipe off", [](Manager& m) { m.SetAllowedSwipe(false); }, "AllowSwipe", "false",
       [](Manager& m) { EXPECT_FALSE(m.isAllowedSwipe()); }},
      {"tilt on", [](Manager& m) { m.SetAllowedTilt(true); }, "AllowTilt", "true",
       [](Manager& m) { EXPECT_TRUE(m.isAllowedTilt()); }},
      {"quick count on", [](Manager& m) { m.SetQuickCount(true); }, "QuickCount", "true",
       [](Manager& m) { EXPECT_TRUE(m.IsQuickCount()); }},
      {"quick count off", [](Manager& m) { m.SetQuickCount(false); }, "QuickCount", "false",
       [](Manager& m) { EXPECT_FALSE(m.IsQuickCount()); }},
      {"anti-aliasing off", [](Manager& m) { m.SetAntiAliasing(false); }, "AntiAliasing", 0,
       [](Manager& m) { EXPECT_FALSE(m.IsAntiAliasing()); }},
      {"anti-aliasing on", [](Manager& m) { m.SetAntiAliasing(true); }, "AntiAliasing", 1,
       [](Manager& m) { EXPECT_TRUE(m.IsAntiAliasing()); }},
      {"two players", [](Manager& m) { m.GetScoreCalc().SetPlayerMode(ScoreCalc::TwoPlayerMode); }, "PlayerMode", 2,
       [](Manager& m) { EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::TwoPlayerMode); }},
      {"against the computer", [](Manager& m) { m.GetScoreCalc().SetPlayerMode(ScoreCalc::CPUMode); }, "PlayerMode",
       3, [](Manager& m) { EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::CPUMode); }},
      {"a player mode out of range is stored as 1",
       [](Manager& m) { m.GetScoreCalc().SetPlayerMode(static_cast<ScoreCalc::PlayerMode>(6)); }, "PlayerMode", 1,
       [](Manager& m) { EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::SingleMode); }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame game;
    c.set(Manager::Instance());
    nlohmann::json expected = FirstRunPrefs();
    expected[c.key] = c.stored;
    EXPECT_EQ(ReadPrefsFile(game.data().path()), expected) << "only " << c.key << " changes, at once";
    game.Restart();
    c.afterRestart(Manager::Instance());
  }
}

TEST(ManagerNamesTest, ANicknameOfPlayerTwoToFourSurvivesARestartAndReachesTheCalculator) {
  struct NameCase {
    int player;
    std::function<void(ScoreCalc&, const std::string&)> set;
    std::function<std::string(ScoreCalc&)> get;
  };
  const NameCase cases[] = {
      {2, [](ScoreCalc& s, const std::string& n) { s.SetPlayer2Name(n); }, [](ScoreCalc& s) { return s.GetPlayer2Name(); }},
      {3, [](ScoreCalc& s, const std::string& n) { s.SetPlayer3Name(n); }, [](ScoreCalc& s) { return s.GetPlayer3Name(); }},
      {4, [](ScoreCalc& s, const std::string& n) { s.SetPlayer4Name(n); }, [](ScoreCalc& s) { return s.GetPlayer4Name(); }},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player));
    const std::string key = "Player" + std::to_string(c.player) + "Name";
    const std::string nickname = "Zoë the " + std::to_string(c.player);
    TestGame game;
    c.set(Manager::Instance().GetScoreCalc(), nickname);
    EXPECT_EQ(game.engine().prefs().GetString(key), nickname);

    game.Restart();
    ScoreCalc& calc = Manager::Instance().GetScoreCalc();
    EXPECT_EQ(c.get(calc), nickname);
    EXPECT_EQ(game.engine().prefs().GetString(key), nickname) << "loading must not overwrite the nickname";
    EXPECT_EQ(calc.GetPlayer1Name(), "Player 1");
    for (int other = 2; other <= 4; ++other) {
      if (other == c.player) continue;
      EXPECT_EQ(game.engine().prefs().GetString("Player" + std::to_string(other) + "Name"),
                "Player " + std::to_string(other));
    }
  }
}

TEST(ManagerNamesTest, ANameThatCannotBeStoredLeavesTheStoredNicknameInPlace) {
  TestGame game;
  ScoreCalc& calc = Manager::Instance().GetScoreCalc();
  calc.SetPlayer2Name("Ace");
  engine::LogCapture log;
  calc.SetPlayer2Name("\xff\xfe");  // not UTF-8: the store refuses it with a warning
  EXPECT_TRUE(log.Contains("Player2Name"));
  game.Restart();
  EXPECT_EQ(Manager::Instance().GetScoreCalc().GetPlayer2Name(), "Ace");
}

TEST(ManagerNamesTest, StoredNamesMeetTheSameRuleAsTypedOnesAndWhatCanBeKeptIsKept) {
  TestGame game;
  Manager::Instance();
  nlohmann::json stored = ReadPrefsFile(game.data().path());
  stored["Player1Name"] = "Ann\tLee\u0007";
  stored["Player2Name"] = std::string(1000, 'b');
  stored["Player3Name"] = "\n\r";
  stored["Player4Name"] = "Zo\u00eb";
  game.data().Write("prefs.json", stored.dump());
  engine::LogCapture log;
  game.Restart();
  ScoreCalc& calc = Manager::Instance().GetScoreCalc();
  EXPECT_EQ(calc.GetPlayer1Name(), "AnnLee");
  EXPECT_EQ(calc.GetPlayer2Name(), std::string(20, 'b'));
  EXPECT_EQ(calc.GetPlayer3Name(), "Player 3") << "nothing left of it: the default";
  EXPECT_EQ(calc.GetPlayer4Name(), "Zo\u00eb");
  for (const char* key : {"Player1Name", "Player2Name", "Player3Name"}) EXPECT_TRUE(log.Contains(key)) << key;
  EXPECT_FALSE(log.Contains("Player4Name"));
  nlohmann::json after = ReadPrefsFile(game.data().path());
  EXPECT_EQ(after["Player1Name"], "AnnLee");
  EXPECT_EQ(after["Player2Name"], std::string(20, 'b'));
  EXPECT_EQ(after["Player3Name"], "Player 3");
}

// A preference file that cannot be used: the game starts as on a first run, keeps the bad file
// beside the new one, and writes the first-run settings.
TEST(ManagerCorruptStoreTest, ABadFileIsKeptAsideAndTheGameStartsFromTheDefaults) {
  const std::string contents[] = {
      "{\"Bowling_beach_highest_score\": 120, \"Music\": \"fal",  // cut short
      "",
      "[1, 2, 3]",
      "{\"Bowling_beach_highest_score\": 120, \"Music\": NaN}",
      std::string("\x00\xff\x13garbage", 10),
  };
  for (const std::string& bad : contents) {
    SCOPED_TRACE(::testing::PrintToString(bad));
    TestGame game;
    game.data().Write("prefs.json", bad);
    engine::LogCapture log;
    game.Restart();
    Manager& m = Manager::Instance();

    EXPECT_TRUE(log.Has("First installation"));
    EXPECT_TRUE(log.Contains("prefs.json")) << "the bad file is named in the log";
    EXPECT_EQ(ReadPrefsFile(game.data().path()), FirstRunPrefs());
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(game.data().path()))
      if (entry.path().filename().string().rfind("prefs.json.bad", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << "the bad file is kept beside the new one";
    EXPECT_EQ(game.data().Read(kept.front().filename().string()), bad);
    EXPECT_TRUE(m.MusicOn());
    EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 0);
  }
}

// A file whose values are all readable but a few: those few take their fall-backs, and every other
// best score, name and setting stays as the player left it.
TEST(ManagerCorruptStoreTest, OddValuesCostOnlyTheirOwnSettings) {
  TestGame game;
  game.WriteScene("Bowling_sky_island_rope", R"({"objects": []})");
  nlohmann::json stored = FirstRunPrefs();
  stored["Bowling_beach_highest_score"] = 3000000000u;  // even the returning player's mark
  stored["Bowling_sky_island_highest_score"] = 150;
  stored["Music"] = nullptr;
  stored["SoundFX"] = "false";
  stored["AllowTilt"] = true;
  stored["AllowSwipe"] = "false";
  stored["PlayerMode"] = 2.5;
  stored["CPUMode"] = nlohmann::json::array({3});
  stored["DestCameraMode"] = 2;
  stored["Player2Name"] = "Bob";
  game.data().Write("prefs.json", stored.dump());
  engine::LogCapture log;
  game.Restart();
  game.Load("Bowling_sky_island_rope");
  Manager& m = Manager::Instance();

  EXPECT_TRUE(log.Has("Start LoadData"));
  EXPECT_FALSE(log.Has("First installation"));
  for (const char* key : {"Bowling_beach_highest_score", "Music", "AllowTilt", "PlayerMode", "CPUMode"})
    EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key << " is named in a warning";
  for (const auto& entry : fs::directory_iterator(game.data().path()))
    EXPECT_NE(entry.path().filename().string().rfind("prefs.json.bad", 0), 0u) << "nothing is moved aside";

  EXPECT_EQ(m.GetHighestScoreCurrentLevel(), 150);
  EXPECT_EQ(m.bowling_beach_highest_score, 0);
  EXPECT_FALSE(m.MusicOn());
  EXPECT_FALSE(m.SoundFxOn());
  EXPECT_TRUE(m.isAllowedTilt()) << "anything but \"false\" allows tilt";
  EXPECT_FALSE(m.isAllowedSwipe());
  EXPECT_EQ(m.GetScoreCalc().GetPlayerMode(), ScoreCalc::SingleMode);
  EXPECT_EQ(m.getCPUMode(), Manager::Easy);
  EXPECT_EQ(m.GetDestCameraMode(), Manager::Static);
  EXPECT_EQ(m.GetScoreCalc().GetPlayer2Name(), "Bob");
  nlohmann::json after = ReadPrefsFile(game.data().path());
  EXPECT_EQ(after["PlayerMode"], 1) << "the corrected mode is written back";
  EXPECT_EQ(after["Music"], "false");
  EXPECT_EQ(after["Bowling_sky_island_highest_score"], 150);
}

TEST(ManagerDeviceTest, ASlowDeviceHasAtMost512MegabytesOrFewerThanTwoProcessors) {
  struct DeviceCase {
    long memoryMB;
    int processors;
    bool slow;
  };
  const DeviceCase cases[] = {
      {512, 8, true}, {1024, 1, true}, {1024, 2, false}, {513, 2, false}, {511, 16, true}, {8192, 8, false},
  };
  TestGame game;
  Manager& m = Manager::Instance();
  // The same Manager is asked every time: the facts are read on each call.
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.memoryMB) + " MB, " + std::to_string(c.processors) + " processors");
    game.engine().device().facts().memoryMB = c.memoryMB;
    game.engine().device().facts().processorCount = c.processors;
    EXPECT_EQ(m.IsSlowDevice(), c.slow);
  }
}

TEST(ManagerLanguageTest, OnlyTheLanguagesWithTextsAreChosenTheRestGetEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"German", "German"},       {"Japanese", "Japanese"},     {"Chinese", "Chinese"},
      {"Spanish", "Spanish"},     {"Korean", "Korean"},         {"French", "French"},
      {"Italian", "Italian"},     {"Russian", "Russian"},       {"Portuguese", "Portuguese"},
      {"English", "English"},     {"ChineseSimplified", "English"}, {"ChineseTraditional", "English"},
      {"Dutch", "English"},       {"Unknown", "English"},       {"", "English"},
      {"german", "English"},
  };
  for (const auto& [system, chosen] : cases) EXPECT_EQ(Manager::LanguageFor(system), chosen) << system;
}

TEST(ManagerLanguageTest, TheManagerSetsTheInterfaceLanguageFromTheLocaleAtCreation) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "German"},   {"zh", "Chinese"},     {"zh_CN", "English"}, {"zh_TW.UTF-8", "English"},
      {"C", "English"},            {"", "English"},       {"ja_JP.UTF-8", "Japanese"},
      {"pt_BR.UTF-8", "Portuguese"}, {"nl_NL.UTF-8", "English"},
  };
  for (const auto& [locale, language] : cases) {
    SCOPED_TRACE(std::string("locale '") + locale + "'");
    TestGame game;
    game.engine().device().facts().locale = locale;
    game.engine().localization().SetLanguage("not chosen yet");
    Manager::Instance();
    EXPECT_EQ(game.engine().localization().language(), language);
  }
}

}  // namespace

// The quick count is an opt-in: a stored value that is not a clean switch leaves it off, says so, and
// costs no other setting.
TEST(ManagerCorruptStoreTest, ABadQuickCountReadsAsOffWithAWarning) {
  for (const nlohmann::json& bad : {nlohmann::json("yes"), nlohmann::json("TRUE"), nlohmann::json(1)}) {
    SCOPED_TRACE(bad.dump());
    TestGame game;
    nlohmann::json stored = FirstRunPrefs();
    stored["QuickCount"] = bad;
    stored["AllowTilt"] = "true";
    game.data().Write("prefs.json", stored.dump());
    engine::LogCapture log;
    game.Restart();
    Manager& m = Manager::Instance();
    EXPECT_FALSE(m.IsQuickCount());
    EXPECT_TRUE(log.Contains("\"QuickCount\"")) << "the key is named in a warning";
    EXPECT_TRUE(m.isAllowedTilt());
    EXPECT_TRUE(m.MusicOn());
  }
}

// The anti-aliasing is on unless switched off: a stored value other than 0 or 1 turns it on, says so,
// and costs no other setting.
TEST(ManagerCorruptStoreTest, ABadAntiAliasingReadsAsOnWithAWarning) {
  for (const nlohmann::json& bad : {nlohmann::json(7), nlohmann::json(-1), nlohmann::json("0")}) {
    SCOPED_TRACE(bad.dump());
    TestGame game;
    nlohmann::json stored = FirstRunPrefs();
    stored["AntiAliasing"] = bad;
    stored["AllowTilt"] = "true";
    game.data().Write("prefs.json", stored.dump());
    engine::LogCapture log;
    game.Restart();
    Manager& m = Manager::Instance();
    EXPECT_TRUE(m.IsAntiAliasing());
    EXPECT_TRUE(log.Contains("\"AntiAliasing\"")) << "the key is named in a warning";
    EXPECT_TRUE(m.isAllowedTilt());
    EXPECT_TRUE(m.MusicOn());
  }
}

// The renderer follows the setting from the start and the moment it changes, without a restart.
TEST(ManagerRendererTest, TheAntiAliasingSwitchReachesTheRendererAtStartAndAtOnce) {
  TestGame game(false, 1, engine::Video::Offscreen, 64, 64);
  ASSERT_TRUE(game.engine().videoError().empty()) << game.engine().videoError();
  Manager& m = Manager::Instance();
  EXPECT_TRUE(game.engine().renderer().antiAliasing()) << "on at the first start";
  m.SetAntiAliasing(false);
  EXPECT_FALSE(game.engine().renderer().antiAliasing()) << "off at once";
  game.Restart();
  Manager::Instance();
  EXPECT_FALSE(game.engine().renderer().antiAliasing()) << "off again after a restart";
  Manager::Instance().SetAntiAliasing(true);
  EXPECT_TRUE(game.engine().renderer().antiAliasing());
}
