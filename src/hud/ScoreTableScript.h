#pragma once
// The score panel of the match HUD: it knows its labels by cell name ("cell_3_1", "total_10",
// "total_all"), clears them, writes one cell or the player's name, and shows the badge of the
// player mode. What goes into the cells is worked out by the fill (scoring/ScoreTableFill.h);
// the panel keeps nothing between fills.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Manager;
class ScoreCalc;
namespace engine {
class ComponentRegistry;
class Label;
}

class ScoreTableScript : public engine::Component {
 public:
  // The decoration of each player mode; exactly the current mode's is active.
  engine::Ref<engine::GameObject> singleMode, twoPlayerMode, threePlayerMode, fourPlayerMode, vsCPUMode;
  // The 21 ball boxes: two per frame, three in frame 10.
  engine::Ref<engine::Label> cell_1_1, cell_1_2, cell_2_1, cell_2_2, cell_3_1, cell_3_2, cell_4_1, cell_4_2,
      cell_5_1, cell_5_2, cell_6_1, cell_6_2, cell_7_1, cell_7_2, cell_8_1, cell_8_2, cell_9_1, cell_9_2,
      cell_10_1, cell_10_2, cell_10_3;
  // The running total under each frame, and the game total.
  engine::Ref<engine::Label> total_1, total_2, total_3, total_4, total_5, total_6, total_7, total_8, total_9,
      total_10, total_all;
  engine::Ref<engine::Label> player;  ///< the player's name
  Manager* manager = nullptr;         ///< not owned: the Manager outlives every scene
  ScoreCalc* scoreCalc = nullptr;     ///< not owned: the Manager's

  void Awake() override;
  void Start() override;

  /// Activates the decoration of the score calculator's player mode and deactivates the other
  /// four; a mode outside 1..5 leaves all five inactive.
  void SetPlayerMode();
  /// Sets the 21 ball boxes and the 11 totals to "   " (three spaces); the name stays.
  void ClearAllCells();
  /// Writes `str` into the cell called `name`; a name that is not a cell of the table is ignored.
  void SetCellValue(const std::string& name, const std::string& str);
  /// Writes the player's name.
  void setPlayerName(const std::string& name);

  /// The label of cell `name`, or nullptr for a name outside the table or a label the scene left out.
  engine::Label* CellLabel(const std::string& name) const;
};

/// Registers the score panel and the throw-result banners (PintCountScript, StrikeSpareScript,
/// StrikeNamesScript, FramePromptScript) with their scene fields and operations.
void RegisterBannerComponents(engine::ComponentRegistry& registry);
