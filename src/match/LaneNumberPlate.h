#pragma once
// The lane's number on the pinsetter's hood: a badge whose first material shows the texture of the
// number set in scene data (each location its own lane; 1 when a scene says nothing). A number the
// badge cannot show is logged and shows 1.

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

class LaneNumberPlate : public engine::Component {
 public:
  int number = 1;  ///< the lane's number, 1..99

  void Awake() override;
  void Start() override;
  /// Shows `n` (1..99; anything else shows 1, with a warning).
  void SetNumber(int n);
  /// The number the badge shows.
  int shown() const { return shown_; }

 private:
  bool Apply();

  int shown_ = 0;
};

/// Registers LaneNumberPlate.
void RegisterLaneNumberPlate(engine::ComponentRegistry& registry);
