// The game-mode window on the game's real template, in a small scene of its own: what it shows for
// the stored player mode, names and computer strength, and what each control stores.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/FirstRunPrefs.h"
#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "menus/GameModeScript.h"
#include "scoring/PlayerName.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using app_test::FirstRunPrefs;
using app_test::ReadPrefsFile;
using engine::GameObject;
using nlohmann::json;
using testing_support::TestGame;

// Stands in for the main menu's operations that the window's next and back buttons call; it sits
// before MainMenuScript on "MainMenu", so it hears them first.
class MenuProbe : public engine::Component {
 public:
  std::vector<std::string> calls;
  void OnNextFromGameMode() { calls.push_back("OnNextFromGameMode"); }
  void backToMainMenu() { calls.push_back("backToMainMenu"); }
};

// The window included as the main menu includes it.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainMenu", "components": [{"type": "MenuProbe"}, {"type": "MainMenuScript"}]},
  {"name": "MainMenuUI", "components": [{"type": "UiRoot"}], "children": [
    {"template": "game_mode_window", "name": "GameModeWindow", "active": true,
     "overrides": {"": {"GameModeScript": {"mainMenuScript": "MainMenu"}}}}]}
]})";

class GameModeTest : public ::testing::Test {
 protected:
  GameModeTest() {
    for (const char* file : {"templates/game_mode_window.json", "localization.json"}) {
      fs::create_directories((game.assets().path() / file).parent_path());
      fs::copy_file(fs::path(TENPIN_ASSET_DIR) / file, game.assets().path() / file);
    }
    game.WriteScene("GameModeTest", kScene);
    game.Restart();  // an engine that reads the texts copied in
  }

  engine::Engine& engine() { return game.engine(); }

  /// A preference file of a returning player with `changes`, read by a fresh start of the game.
  void Store(const json& changes) {
    json prefs = FirstRunPrefs();
    prefs.update(changes);
    game.data().Write("prefs.json", prefs.dump());
    game.Restart();
  }
  /// Loads the scene; the window sets itself up in the first frame.
  void Open(bool firstFrame = true) {
    engine()
        .registry()
        .Add<MenuProbe>("MenuProbe")
        .TENPIN_OP(MenuProbe, OnNextFromGameMode)
        .TENPIN_OP(MenuProbe, backToMainMenu);
    game.Load("GameModeTest");
    if (firstFrame) game.RunFrames(1);
  }

  GameObject* Obj(const std::string& path) {
    // Hidden ones too, which a find by name passes over.
    GameObject* ui = engine().Find("MainMenuUI");
    engine::Transform* t =
        ui ? ui->transform().Find(path.empty() ? "GameModeWindow" : "GameModeWindow/" + path) : nullptr;
    if (!t) ADD_FAILURE() << "no " << path;
    return t ? &t->gameObject() : nullptr;
  }
  engine::Toggle* Toggle(const std::string& path) { return Obj(path)->GetComponent<engine::Toggle>(); }
  engine::TextInput* Field(int player) {
    return Obj("Player" + std::to_string(player) + "Input")->GetComponent<engine::TextInput>();
  }
  std::string Shown(int player) { return Field(player)->label()->text(); }
  GameModeScript* Script() { return engine().Find("MainMenuUI/GameModeWindow")->GetComponent<GameModeScript>(); }
  json Prefs() { return ReadPrefsFile(game.data().path()); }
  /// Which of the four name fields show.
  std::vector<bool> FieldsShown() {
    std::vector<bool> out;
    for (int p = 1; p <= 4; ++p) out.push_back(Field(p)->gameObject().activeInHierarchy());
    return out;
  }

  // Real pointer and keyboard events, one frame each, as a player gives them.
  void Click(const std::string& path) {
    engine::Rect r = Obj(path)->GetComponent<engine::Widget>()->ScreenRect();
    glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    engine().input().PushPress(centre);
    game.RunFrames(1);
    engine().input().PushRelease(centre);
    game.RunFrames(1);
  }
  void Key(engine::Key key) {
    engine().input().PushKeyDown(key);
    game.RunFrames(1);
    engine().input().PushKeyUp(key);
    game.RunFrames(1);
  }
  void Type(const std::string& text) {
    engine().input().PushText(text);
    game.RunFrames(1);
  }

  TestGame game;
};

TEST_F(GameModeTest, AStoredTwoPlayerGameShowsBothNamesAndNoStrengthPanel) {
  Store({{"PlayerMode", 2}, {"Player1Name", "Ann"}, {"Player2Name", "Bob"}, {"Player3Name", "Cy"}});
  engine::LogCapture log;
  Open();
  EXPECT_TRUE(log.Has("twoPlayerButtonPressed"));
  EXPECT_TRUE(Toggle("TwoPlayers")->isOn);
  for (const char* other : {"OnePlayer", "ThreePlayers", "FourPlayers", "VsCPU"})
    EXPECT_FALSE(Toggle(other)->isOn) << other;
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Shown(1), "Ann");
  EXPECT_EQ(Shown(2), "Bob");
  EXPECT_EQ(Shown(3), "Player 3") << "a field the mode does not show keeps its start text";
  engine().localization().SetLanguage("German");
  EXPECT_EQ(Shown(3), "Spieler 3");
  EXPECT_EQ(Shown(2), "Bob");
  engine().localization().SetLanguage("English");
  EXPECT_FALSE(Obj("CPUoptions")->activeSelf());
  EXPECT_EQ(Prefs()["PlayerMode"], 2);
  EXPECT_EQ(Field(1)->maxLength, static_cast<int>(kMaxPlayerNameChars)) << "typing stops at the name rule";

  // Hidden and shown again within the visit, the window stays as the player left it.
  Script()->twoPlayerButtonPressed();
  Obj("")->SetActive(false);
  Field(2)->SetValue("typed, not submitted");
  Obj("")->SetActive(true);
  log.Clear();
  game.RunFrames(2);
  EXPECT_FALSE(log.Has("twoPlayerButtonPressed"));
  EXPECT_EQ(Shown(2), "typed, not submitted");

  // A second visit of the scene sets the window up again, once per visit.
  log.Clear();
  game.Load("GameModeTest");
  game.RunFrames(3);
  EXPECT_EQ(log.Count("twoPlayerButtonPressed"), 1);
}

TEST_F(GameModeTest, AStoredGameAgainstTheHardComputerShowsItsStrengthAndSavesItAgain) {
  Store({{"PlayerMode", 3}, {"CPUMode", 3}});
  Open(/*firstFrame=*/false);
  engine().prefs().SetInt("CPUMode", 0);  // the Manager has read it; the set-up must write it again
  game.RunFrames(1);
  EXPECT_TRUE(Toggle("VsCPU")->isOn);
  EXPECT_TRUE(Obj("CPUoptions")->activeInHierarchy());
  EXPECT_TRUE(Toggle("CPUoptions/HardToWin")->isOn);
  EXPECT_FALSE(Toggle("CPUoptions/Easy")->isOn);
  EXPECT_FALSE(Toggle("CPUoptions/Challenging")->isOn);
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Prefs()["CPUMode"], 3);
  EXPECT_EQ(Prefs()["PlayerMode"], 3);
}

TEST_F(GameModeTest, AChosenStrengthIsStoredAtOnce) {
  Store({{"PlayerMode", 3}});  // no strength stored yet: Easy
  Open();
  EXPECT_TRUE(Toggle("CPUoptions/Easy")->isOn);
  Click("CPUoptions/Challenging");
  EXPECT_EQ(Prefs()["CPUMode"], 2);
  EXPECT_EQ(Manager::Instance().getCPUMode(), Manager::Challenging);
  EXPECT_FALSE(Toggle("CPUoptions/Easy")->isOn);
  Click("CPUoptions/HardToWin");
  EXPECT_EQ(Prefs()["CPUMode"], 3);
  EXPECT_FALSE(Toggle("CPUoptions/Challenging")->isOn);
}

TEST_F(GameModeTest, SwitchingFromFourPlayersToOneKeepsTheOtherNamesStored) {
  Store({{"PlayerMode", 5},
         {"Player1Name", "Ann"},
         {"Player2Name", "Bob"},
         {"Player3Name", "Cy"},
         {"Player4Name", "Di"}});
  Open();
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Shown(4), "Di");
  Click("OnePlayer");
  EXPECT_TRUE(Toggle("OnePlayer")->isOn);
  EXPECT_FALSE(Toggle("FourPlayers")->isOn);
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{true, false, false, false}));
  json prefs = Prefs();
  EXPECT_EQ(prefs["PlayerMode"], 1);
  EXPECT_EQ(prefs["Player2Name"], "Bob");
  EXPECT_EQ(prefs["Player3Name"], "Cy");
  EXPECT_EQ(prefs["Player4Name"], "Di");

  // And over to the computer and back to three players: the panel and the fields swap places.
  Click("VsCPU");
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(Obj("CPUoptions")->activeInHierarchy());
  EXPECT_EQ(Prefs()["PlayerMode"], 3);
  Click("ThreePlayers");
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{true, true, true, false}));
  EXPECT_FALSE(Obj("CPUoptions")->activeSelf());
  EXPECT_EQ(Prefs()["PlayerMode"], 4);
}

TEST_F(GameModeTest, ASubmittedNameIsTheVisibleTextWithoutItsCaret) {
  Store({{"PlayerMode", 5}});
  Open();
  struct Case {
    int player;
    const char* shown;  // what the field's label shows when the name is submitted
    const char* stored;
  };
  const Case cases[] = {
      {3, "", "P3"}, {1, "Ann|", "Ann"}, {2, "Bob||", "Bob|"}, {4, "|", "P4"}, {1, "|", "P1"}, {2, "Zoë", "Zoë"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " for player " + std::to_string(c.player));
    engine::LogCapture log;
    Field(c.player)->label()->SetText(c.shown);
    const std::string handler = "player" + std::to_string(c.player) + "InputSubmited";
    ASSERT_TRUE(engine().registry().Invoke(*Script(), handler));
    EXPECT_TRUE(log.Has(handler));
    game.RunFrames(1);
    EXPECT_EQ(Prefs()["Player" + std::to_string(c.player) + "Name"], c.stored);
  }
}

TEST_F(GameModeTest, ANameTypedIntoAFieldIsStoredOnReturn) {
  Store({{"PlayerMode", 2}, {"Player1Name", "Ann"}, {"Player2Name", "Bob"}});
  Open();
  Click("Player2Input");
  ASSERT_TRUE(Field(2)->editing());
  EXPECT_EQ(Shown(2), "Bob|");
  for (int i = 0; i < 3; ++i) Key(engine::Key::Backspace);
  Type("Zoë");
  EXPECT_EQ(Shown(2), "Zoë|");
  Key(engine::Key::Return);
  EXPECT_EQ(Prefs()["Player2Name"], "Zoë");
  EXPECT_EQ(Shown(2), "Zoë");

  // Typed into the first field, then a press on the second: what was typed is stored all the same.
  Click("Player1Input");
  Type("e");
  Click("Player2Input");
  EXPECT_EQ(Prefs()["Player1Name"], "Anne");
  // A field holding only the caret character gives its default name.
  for (int i = 0; i < 3; ++i) Key(engine::Key::Backspace);
  Type("|");
  Key(engine::Key::Return);
  EXPECT_EQ(Prefs()["Player2Name"], "P2");
}

TEST_F(GameModeTest, ANameOfQuotesAndSemicolonsIsKeptIntactUpToTheNameRule) {
  Store({{"PlayerMode", 1}, {"Player1Name", "A"}, {"Player2Name", "Bob"}});
  Open();
  json before = Prefs();
  std::string typed;
  while (typed.size() < 200) typed += "\"';\\\"; DROP--";
  typed.resize(200);
  engine::LogCapture log;
  Click("Player1Input");
  Key(engine::Key::Backspace);
  Type(typed);
  const std::string kept = typed.substr(0, kMaxPlayerNameChars);
  EXPECT_EQ(Field(1)->value, kept) << "the field stops taking characters at the rule's length";
  Key(engine::Key::Return);
  EXPECT_FALSE(log.Contains("refused")) << "the setter got a name that keeps to the rule";
  json after = Prefs();
  EXPECT_EQ(after["Player1Name"], kept);
  after["Player1Name"] = before["Player1Name"];
  EXPECT_EQ(after, before) << "nothing else in the file changed";
  EXPECT_EQ(Shown(1), kept);

  // Text put on the label some other way is cut to the rule instead of being refused.
  Field(1)->label()->SetText(typed);
  Script()->player1InputSubmited();
  EXPECT_EQ(Manager::Instance().GetScoreCalc().GetPlayer1Name(), kept);

  // The next start shows it as it was stored.
  game.Restart();
  Open();
  EXPECT_EQ(Shown(1), kept);
}

TEST_F(GameModeTest, TheCommandLinesPlayersShowInTheWindow) {
  game.WriteScene("Empty", R"({"objects": []})");
  auto run = [&](const std::string& flags) {
    testing_support::RunResult r =
        testing_support::RunTenpin("--headless --frames 2 --scene Empty --assets '" + game.assets().path().string() +
                                   "' --data-dir '" + game.data().path().string() + "' " + flags);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    game.Restart();
    Open();
  };
  run("--mode two --names Ann,Bob");
  EXPECT_TRUE(Toggle("TwoPlayers")->isOn);
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Shown(1), "Ann");
  EXPECT_EQ(Shown(2), "Bob");

  run("--mode cpu --cpu hard");
  EXPECT_TRUE(Toggle("VsCPU")->isOn);
  EXPECT_TRUE(Toggle("CPUoptions/HardToWin")->isOn);
  EXPECT_EQ(FieldsShown(), (std::vector<bool>{false, false, false, false}));
}

// The lines that name two players for a picture of the window (per cent of a 9:16 screen, the
// window in the middle as its template places it; a fresh data folder's fields hold "Player 1" and
// "Player 2", eight characters each).
constexpr const char* kTwoNamesScript = R"(wait 0.3
press 69% 75%
wait 0.05
release 69% 75%
wait 0.1
press 50% 53%
wait 0.05
release 50% 53%
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
type Ann
wait 0.05
key Return
wait 0.1
press 50% 46%
wait 0.05
release 50% 46%
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
key Backspace
wait 0.05
type Bob
wait 0.05
key Return
)";

TEST_F(GameModeTest, AScriptNamesTwoPlayersThroughTheWindow) {
  Open();
  engine::ScriptParseResult parsed = engine::ParseInputScript(kTwoNamesScript, "names.script");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  engine().input().Play(parsed.script);
  game.RunSeconds(3);
  json prefs = Prefs();
  EXPECT_EQ(prefs["PlayerMode"], 2);
  EXPECT_EQ(prefs["Player1Name"], "Ann");
  EXPECT_EQ(prefs["Player2Name"], "Bob");
  EXPECT_EQ(Shown(1), "Ann");
  EXPECT_EQ(Shown(2), "Bob");
}

TEST_F(GameModeTest, NextAndBackCallTheMainMenuAndLogTheirPress) {
  Open();
  auto* probe = engine().Find("MainMenu")->GetComponent<MenuProbe>();
  engine::LogCapture log;
  Click("NextButton");
  Click("BackButton");
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"OnNextFromGameMode", "backToMainMenu"}));
  EXPECT_TRUE(log.Has("nextButtonPressed"));
  EXPECT_TRUE(log.Has("backButtonPressed"));
}

TEST_F(GameModeTest, OnNextLoadsTheLocationSceneAndOnlyLogsWhenThereIsNone) {
  Open();
  engine::LogCapture log;
  ASSERT_TRUE(engine().registry().Invoke(*Script(), "OnNext"));
  game.RunFrames(2);
  EXPECT_TRUE(log.Has("GameModeScript: there is no scene 'SelectLocation' to load"));
  EXPECT_FALSE(engine().quitRequested());
  EXPECT_EQ(engine().scenes().activeSceneName(), "GameModeTest");

  game.WriteScene("SelectLocation", R"({"objects": [{"name": "Locations"}]})");
  Script()->OnNext();
  game.RunFrames(1);
  EXPECT_EQ(engine().scenes().activeSceneName(), "SelectLocation");
}

}  // namespace
