#pragma once
// The standings of a game of two to four players (or one against the computer): a strip along the
// foot of the screen with every player's name and running total and a mark on whose turn it is, so
// the others' scores stay in sight while the big table shows only the player at the lane. It is
// never shown in single play, while a pause-menu screen covers the play view, or once the
// game is over and its end (the fireworks, the result screen) is under way.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

class InGameMenu;
class ScoreCalc;
namespace engine {
class Label;
}

class StandingsStrip : public engine::Component {
 public:
  /// The HUD whose play view the strip follows; none: the InGameMenu on the strip's parent.
  engine::Ref<InGameMenu> hud;
  engine::Ref<engine::GameObject> panel;  ///< everything that shows; the strip's own object stays on
  float seatSpacing = 176.0f;             ///< virtual pixels between the centres of two seats

  void Start() override;
  /// Reads the score calculator after every frame, so a throw shows as soon as it is scored.
  void LateUpdate() override;

  /// The strip is showing.
  bool Showing() const;
  /// What seat `seat` (0-3) shows: its name and total, and whether it carries the turn mark.
  std::string SeatName(int seat) const;
  std::string SeatTotal(int seat) const;
  bool SeatMarked(int seat) const;
  /// The seats in use (the players of the game).
  int SeatCount() const { return seatsInUse_; }


 private:
  struct Seat {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Label> name, total;
    engine::Ref<engine::GameObject> mark;
  };
  std::vector<Seat> seats_;
  int seatsInUse_ = -1;

  ScoreCalc* Calc() const;
  void Layout(int count);
};

/// Registers StandingsStrip.
void RegisterStandingsStrip(engine::ComponentRegistry& registry);
