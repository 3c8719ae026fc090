/*
 * Connects the game-mode window's toggles and name fields to ScoreCalc and Manager. Awake fetches
 * both and hooks up the two navigation buttons, Start labels the name fields, and the first Update
 * calls setupDetails to show the stored state. From then on each toggle handler checks that its
 * own toggle is on, shows the controls that belong to the choice and stores it. Handlers are also
 * called directly from here, so a toggle has to be switched on before its handler runs, or the
 * handler does nothing.
 */
#include "menus/GameModeScript.h"

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "menus/MainMenuScript.h"
#include "scoring/PlayerName.h"
#include "scoring/ScoreCalc.h"

namespace {

constexpr const char* kSelectLocationScene = "SelectLocation";
constexpr const char* kCaret = "|";

// A toggle missing from the scene counts as off, so its handler does nothing.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->isOn; }

// Turns a toggle on the way the stored state says, without its change handlers: the caller runs the
// one handler that matters itself, once.
void SwitchOn(const engine::Ref<engine::Toggle>& toggle) {
  if (engine::Toggle* t = toggle.get()) t->Set(true, /*notify=*/false);
}

void Show(engine::GameObject* object, bool on) {
  // SetActive is called only on a real change, so repeated handler runs do not switch an object
  // that is already right.
  if (object && object->activeSelf() != on) object->SetActive(on);
}

engine::TextInput* TextInputOf(engine::GameObject* input) {
  return input ? input->GetComponent<engine::TextInput>() : nullptr;
}

}  // namespace

void GameModeScript::Awake() {
  manager = &Manager::Instance();
  // Taken once and then used without a null check, so Awake must run before setupDetails or any
  // handler that stores something.
  scoreCalc = &manager->GetScoreCalc();
  // Typing stops where the name rule does, so a name never grows past what the setters accept.
  for (int p = 1; p <= 4; ++p)
    if (engine::TextInput* field = TextInputOf(Input(p))) field->maxLength = static_cast<int>(kMaxPlayerNameChars);

  engine::Ref<GameModeScript> self(this);
  // Shared by both buttons; `log` is the member function to run on a click. A button missing from
  // the scene is passed over.
  const auto bind = [&](const engine::Ref<engine::Button>& ref, void (GameModeScript::*log)(engine::GameObject*)) {
    engine::Button* button = ref.get();
    if (!button) return;
    // A target set in the scene wins; the menu's object only fills a gap.
    if (!button->target && mainMenuScript) button->target = &mainMenuScript->gameObject();
    engine::Ref<engine::Button> pressed(button);
    // Both Refs are tested at click time: a vanished window ignores the click, and a vanished
    // button is passed on as null.
    button->AddListener([self, pressed, log] {
      if (GameModeScript* s = self.get()) (s->*log)(pressed ? &pressed->gameObject() : nullptr);
    });
  };
  bind(nextButton, &GameModeScript::nextButtonPressed);
  bind(backButton, &GameModeScript::backButtonPressed);
}

void GameModeScript::Start() {
  for (int p = 1; p <= 4; ++p) {
    engine::TextInput* field = TextInputOf(Input(p));
    engine::Label* label = field ? field->label() : nullptr;
    // Through the localisation table, so the field reads "Player 1" in the player's own language.
    if (label) label->key = "Player " + std::to_string(p);
  }
}

void GameModeScript::Update() {
  if (!firsttime) return;
  setupDetails();
  firsttime = false;
}

engine::GameObject* GameModeScript::Input(int player) const {
  switch (player) {
    case 1: return player1Input.get();
    case 2: return player2Input.get();
    case 3: return player3Input.get();
    case 4: return player4Input.get();
    // Any number outside 1 to 4 gives null, which Show and TextInputOf both accept, so callers can
    // loop without checks.
    default: return nullptr;
  }
}

void GameModeScript::showCPUOptions(bool flg) { Show(CPUoptions.get(), flg); }

void GameModeScript::setupDetails() {
  // Hidden first for every mode; only the computer match shows the panel again, through its
  // handler.
  showCPUOptions(false);
  const ScoreCalc::PlayerMode mode = scoreCalc->GetPlayerMode();
  // Stays 0 for a computer match, so the loop at the end fills no name fields there.
  int players = 0;
  if (mode == ScoreCalc::SingleMode) {
    // The toggle goes on before the handler is called, because the handler returns at once when
    // its toggle is off. The other branches keep the same order.
    SwitchOn(onePlayerButton);
    singleButtonPressed();
    players = 1;
  } else if (mode == ScoreCalc::CPUMode) {
    SwitchOn(vsCPUButton);
    vsCPUButtonPressed();
  } else if (mode == ScoreCalc::TwoPlayerMode) {
    SwitchOn(twoPlayerButton);
    twoPlayerButtonPressed();
    players = 2;
  } else if (mode == ScoreCalc::ThreePlayerMode) {
    SwitchOn(threePlayerButton);
    threePlayerButtonPressed();
    players = 3;
  } else if (mode == ScoreCalc::FourPlayerMode) {
    SwitchOn(fourPlayerButton);
    fourPlayerButtonPressed();
    players = 4;
  }
  const std::array<std::string, 4> names = {scoreCalc->GetPlayer1Name(), scoreCalc->GetPlayer2Name(),
                                            scoreCalc->GetPlayer3Name(), scoreCalc->GetPlayer4Name()};
  // Player p takes entry p - 1: with three players, fields 1 to 3 get entries 0 to 2 and field 4
  // is left alone.
  for (int p = 1; p <= players; ++p)
    if (engine::TextInput* field = TextInputOf(Input(p))) field->SetValue(names[static_cast<size_t>(p - 1)]);
}

void GameModeScript::PlayerCountPressed(const char* handler, const engine::Ref<engine::Toggle>& toggle, int players,
                                        ScoreCalc::PlayerMode mode) {
  engine::Log::Info(handler);
  // A toggle going off must not store its mode, or it could overwrite the choice just made. On a
  // change from one player to two, only the two-player call gets past this line.
  if (!IsOn(toggle)) return;
  // With `players` at 2, inputs 1 and 2 are shown and 3 and 4 hidden, so a smaller count also
  // clears away the fields of a larger one.
  for (int p = 1; p <= 4; ++p) Show(Input(p), p <= players);
  showCPUOptions(false);
  scoreCalc->SetPlayerMode(mode);
}

void GameModeScript::singleButtonPressed() {
  PlayerCountPressed("singleButtonPressed", onePlayerButton, 1, ScoreCalc::SingleMode);
}

void GameModeScript::twoPlayerButtonPressed() {
  PlayerCountPressed("twoPlayerButtonPressed", twoPlayerButton, 2, ScoreCalc::TwoPlayerMode);
}

void GameModeScript::threePlayerButtonPressed() {
  PlayerCountPressed("threePlayerButtonPressed", threePlayerButton, 3, ScoreCalc::ThreePlayerMode);
}

void GameModeScript::fourPlayerButtonPressed() {
  PlayerCountPressed("fourPlayerButtonPressed", fourPlayerButton, 4, ScoreCalc::FourPlayerMode);
}

void GameModeScript::vsCPUButtonPressed() {
  engine::Log::Info("vsCPUButtonPressed");
  if (!IsOn(vsCPUButton)) return;
  // Name fields are for human opponents, so a computer match hides all four.
  for (int p = 1; p <= 4; ++p) Show(Input(p), false);
  scoreCalc->SetPlayerMode(ScoreCalc::CPUMode);
  showCPUOptions(true);
  // Restores the strength stored earlier, so choosing the computer again keeps the last level. Any
  // other value leaves the strength toggles as they are.
  switch (manager->getCPUMode()) {
    case Manager::Easy:
      SwitchOn(CPUeasyButton);
      CPUeasyButtonPressed();
      break;
    case Manager::Challenging:
      SwitchOn(CPUchallengingButton);
      CPUchallengingButtonPressed();
      break;
    case Manager::HardToWin:
      SwitchOn(CPUhardToWinButton);
      CPUhardToWinButtonPressed();
      break;
    default: break;
  }
}

void GameModeScript::CPUeasyButtonPressed() {
  if (IsOn(CPUeasyButton)) setCPUMode(Manager::Easy);
}

void GameModeScript::CPUchallengingButtonPressed() {
  if (IsOn(CPUchallengingButton)) setCPUMode(Manager::Challenging);
}

void GameModeScript::CPUhardToWinButtonPressed() {
  if (IsOn(CPUhardToWinButton)) setCPUMode(Manager::HardToWin);
}

void GameModeScript::setCPUMode(Manager::CPUMode mode) {
  // Switching on without notifying matters here: the strength handlers call this method, so a
  // notification could run them again from inside their own call.
  if (mode == Manager::HardToWin) {
    SwitchOn(CPUhardToWinButton);
  } else if (mode == Manager::Challenging) {
    SwitchOn(CPUchallengingButton);
  } else if (mode == Manager::Easy) {
    SwitchOn(CPUeasyButton);
  }
  manager->setCPUMode(mode);
}

void GameModeScript::NameSubmitted(int player) {
  engine::Log::Info("player" + std::to_string(player) + "InputSubmited");
  engine::GameObject* input = Input(player);
  engine::TextInput* field = TextInputOf(input);
  engine::Label* label =
      field ? field->label() : (input ? input->GetComponentInChildren<engine::Label>(true) : nullptr);
  // The name comes from the label, the text the player sees. Without a label it starts empty and
  // ends up as the default below.
  std::string name = label ? label->text() : std::string();
  // One pop_back is enough only because `kCaret` is a single character: "Ann|" becomes "Ann".
  if (!name.empty() && name.ends_with(kCaret)) name.pop_back();
  // The field keeps to the rule as it is typed; text put on the label some other way is cut to it
  // here rather than refused by the setter.
  name = CheckPlayerName(name).cleaned;
  // Tested after the cleaning, so text of which the name rule leaves nothing also gets the
  // default, such as "P3" for player 3.
  if (name.empty()) name = "P" + std::to_string(player);
  switch (player) {
    case 1: scoreCalc->SetPlayer1Name(name); break;
    case 2: scoreCalc->SetPlayer2Name(name); break;
    case 3: scoreCalc->SetPlayer3Name(name); break;
    case 4: scoreCalc->SetPlayer4Name(name); break;
    default: break;
  }
}

void GameModeScript::player1InputSubmited() { NameSubmitted(1); }
void GameModeScript::player2InputSubmited() { NameSubmitted(2); }
void GameModeScript::player3InputSubmited() { NameSubmitted(3); }
void GameModeScript::player4InputSubmited() { NameSubmitted(4); }

void GameModeScript::OnNext() {
  // A load of a scene that is not there ends the run; this build may not have the scene at all.
  engine::SceneLoader loader(engine());
  // With an error code the check does not throw; a path that cannot be examined counts as a
  // missing scene.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(loader.ScenePath(kSelectLocationScene), ec)) {
    engine::Log::Warning(std::string("GameModeScript: there is no scene '") + kSelectLocationScene + "' to load");
    return;
  }
  engine().scenes().LoadScene(kSelectLocationScene);
}

void GameModeScript::backButtonPressed(engine::GameObject* /*go*/) { engine::Log::Info("backButtonPressed"); }

void GameModeScript::nextButtonPressed(engine::GameObject* /*go*/) { engine::Log::Info("nextButtonPressed"); }

// `scoreCalc` and `manager` are not registered, since Awake sets them. nextButtonPressed and
// backButtonPressed are left out as well: Awake binds them to their buttons in code.
void RegisterGameModeComponents(engine::ComponentRegistry& r) {
  r.Add<GameModeScript>("GameModeScript")
      .TENPIN_FIELD(GameModeScript, onePlayerButton)
      .TENPIN_FIELD(GameModeScript, twoPlayerButton)
      .TENPIN_FIELD(GameModeScript, threePlayerButton)
      .TENPIN_FIELD(GameModeScript, fourPlayerButton)
      .TENPIN_FIELD(GameModeScript, vsCPUButton)
      .TENPIN_FIELD(GameModeScript, CPUoptions)
      .TENPIN_FIELD(GameModeScript, CPUeasyButton)
      .TENPIN_FIELD(GameModeScript, CPUchallengingButton)
      .TENPIN_FIELD(GameModeScript, CPUhardToWinButton)
      .TENPIN_FIELD(GameModeScript, player1Input)
      .TENPIN_FIELD(GameModeScript, player2Input)
      .TENPIN_FIELD(GameModeScript, player3Input)
      .TENPIN_FIELD(GameModeScript, player4Input)
      .TENPIN_FIELD(GameModeScript, prompt)
      .TENPIN_FIELD(GameModeScript, firsttime)
      .TENPIN_FIELD(GameModeScript, mainMenuScript)
      .TENPIN_FIELD(GameModeScript, nextButton)
      .TENPIN_FIELD(GameModeScript, backButton)
      .TENPIN_OP(GameModeScript, singleButtonPressed)
      .TENPIN_OP(GameModeScript, twoPlayerButtonPressed)
      .TENPIN_OP(GameModeScript, threePlayerButtonPressed)
      .TENPIN_OP(GameModeScript, fourPlayerButtonPressed)
      .TENPIN_OP(GameModeScript, vsCPUButtonPressed)
      .TENPIN_OP(GameModeScript, CPUeasyButtonPressed)
      .TENPIN_OP(GameModeScript, CPUchallengingButtonPressed)
      .TENPIN_OP(GameModeScript, CPUhardToWinButtonPressed)
      .TENPIN_OP(GameModeScript, player1InputSubmited)
      .TENPIN_OP(GameModeScript, player2InputSubmited)
      .TENPIN_OP(GameModeScript, player3InputSubmited)
      .TENPIN_OP(GameModeScript, player4InputSubmited)
      .TENPIN_OP(GameModeScript, setupDetails)
      .TENPIN_OP(GameModeScript, OnNext);
}
