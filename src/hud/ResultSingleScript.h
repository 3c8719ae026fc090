#pragma once
// The result screen after a single-player game: the game's strikes, spares, gutter balls and total
// with the location's best as it stood before the game, and the recording of the game (leaderboard,
// achievement, new best). Its buttons replay the location, go back to the main menu or share.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Manager;
namespace engine {
class ComponentRegistry;
class Label;
}

class ResultSingleScript : public engine::Component {
 public:
  // Scene references; a missing one is skipped.
  engine::Ref<engine::GameObject> loadingLabel;  ///< shown while the next scene loads
  engine::Ref<engine::Label> strikeText, spareText, gutterBallText, totalText, highestText;
  Manager* manager = nullptr;  ///< not owned: set by setupDetails; the Manager outlives every scene

  /// Fills the screen from player 1's record and records the game; called once, right after the
  /// HUD has activated the screen.
  void setupDetails(Manager& m);

  // Control targets.
  void OnReplayButton();
  void OnMenuButton();
  void OnShareButton();
};

/// Registers ResultSingleScript with its fields and operations.
void RegisterResultSingleScript(engine::ComponentRegistry& registry);
