#pragma once
// The main menu's game-mode window: how many people play and under which names, or a match against
// the computer and its strength. It stores nothing itself; every choice goes straight to ScoreCalc
// and Manager, whose setters save it at once.

#include "app/Manager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {
class ComponentRegistry;
}

class MainMenuScript;
class ScoreCalc;

class GameModeScript : public engine::Component {
 public:
  // Fields, in the order the game's documents give them; the references are scene data.
  engine::Ref<engine::Toggle> onePlayerButton;
  engine::Ref<engine::Toggle> twoPlayerButton;
  engine::Ref<engine::Toggle> threePlayerButton;
  engine::Ref<engine::Toggle> fourPlayerButton;
  engine::Ref<engine::Toggle> vsCPUButton;
  engine::Ref<engine::GameObject> CPUoptions;  ///< the strength panel, shown only against the computer
  engine::Ref<engine::Toggle> CPUeasyButton;
  engine::Ref<engine::Toggle> CPUchallengingButton;
  engine::Ref<engine::Toggle> CPUhardToWinButton;
  engine::Ref<engine::GameObject> player1Input;  ///< a TextInput whose child Label shows the name
  engine::Ref<engine::GameObject> player2Input;
  engine::Ref<engine::GameObject> player3Input;
  engine::Ref<engine::GameObject> player4Input;
  engine::Ref<engine::GameObject> prompt;
  bool firsttime = true;  ///< the controls are still to be brought into line with the stored state
  engine::Ref<MainMenuScript> mainMenuScript;
  ScoreCalc* scoreCalc = nullptr;  ///< not owned: the Manager's, taken at creation
  Manager* manager = nullptr;      ///< not owned: the Manager outlives every scene
  /// The window's way on and way back. A template cannot name the main menu's object, so at creation
  /// a button without a target of its own gets `mainMenuScript`'s object (its `onClick` names the
  /// menu's operation), and every click is logged as nextButtonPressed / backButtonPressed.
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> backButton;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Change handlers of the mode toggles: each acts only for its toggle turning on.
  void singleButtonPressed();
  void twoPlayerButtonPressed();
  void threePlayerButtonPressed();
  void fourPlayerButtonPressed();
  void vsCPUButtonPressed();
  // Change handlers of the strength toggles.
  void CPUeasyButtonPressed();
  void CPUchallengingButtonPressed();
  void CPUhardToWinButtonPressed();
  // Submit handlers of the name inputs: the visible text, without a trailing caret, becomes the name;
  // an empty one becomes "P1" ... "P4".
  void player1InputSubmited();
  void player2InputSubmited();
  void player3InputSubmited();
  void player4InputSubmited();

  void showCPUOptions(bool flg);
  /// Shows `mode`'s strength toggle on (none for a value outside the enumeration) and stores the mode.
  void setCPUMode(Manager::CPUMode mode);
  /// Brings the controls into line with the stored player mode and names.
  void setupDetails();
  /// Loads the location-selection scene; a build without that scene only logs.
  void OnNext();
  void backButtonPressed(engine::GameObject* go);
  void nextButtonPressed(engine::GameObject* go);

 private:
  /// The player-count handlers: shows inputs 1 ... `players` and stores `mode`.
  void PlayerCountPressed(const char* handler, const engine::Ref<engine::Toggle>& toggle, int players,
                          ScoreCalc::PlayerMode mode);
  /// The submit handler of player `player` (1 to 4).
  void NameSubmitted(int player);
  engine::GameObject* Input(int player) const;
};

/// Registers GameModeScript with its fields and the operations its controls call.
void RegisterGameModeComponents(engine::ComponentRegistry& registry);
