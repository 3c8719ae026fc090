#pragma once
// The result screen after a game of two to four players or against the computer: every player's
// name and total, and the winner (the one strictly greatest total) or "No winner" on a tie at the
// top. It records nothing. Its buttons replay the location or go back to the main menu.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Manager;
namespace engine {
class ComponentRegistry;
class Label;
}

class ResultMultiScript : public engine::Component {
 public:
  // Scene references; a missing one is skipped.
  engine::Ref<engine::GameObject> loadingLabel;  ///< shown while the next scene loads
  engine::Ref<engine::Label> player1Text, player2Text, player3Text, player4Text;          ///< names
  engine::Ref<engine::Label> player1_total, player2_total, player3_total, player4_total;  ///< totals
  engine::Ref<engine::Label> theWinnerName;
  Manager* manager = nullptr;  ///< not owned: set by setupDetails; the Manager outlives every scene

  /// Fills the rows of the mode's players and the winner line; called once, right after the HUD
  /// has activated the screen.
  void setupDetails(Manager& m);

  // Control targets.
  void replayButtonPressed();
  void menuButtonPressed();
};

/// Registers ResultMultiScript with its fields and operations.
void RegisterResultMultiScript(engine::ComponentRegistry& registry);
