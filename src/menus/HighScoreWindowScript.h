#pragma once
// The high-score window's list: every time the window opens, each location's label shows the best
// single-player score the Manager holds for that location.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ComponentRegistry;
class Label;
}

class HighScoreWindowScript : public engine::Component {
 public:
  /// Location scene names ("Bowling_beach" ...), one per entry of `scoreLabels`.
  std::vector<std::string> locations;
  std::vector<engine::Ref<engine::Label>> scoreLabels;

  void OnEnable() override;
  /// Writes every location's best into its label.
  void Refresh();
};

void RegisterHighScoreWindowScript(engine::ComponentRegistry& registry);
