#pragma once
// The ball catalogue of a scene: one entry per ball style, set in the scene. Its size decides how
// many marks the style mirrors hold; choosing, storing and dressing with styles build on it.

#include <string>
#include <vector>

#include "app/SingletonPerfect.h"

class BallManager : public SingletonPerfect<BallManager> {
 public:
  static BallManager& Instance() { return *mInstance(); }

  std::vector<engine::Ref<engine::GameObject>> effects;          ///< one per ball style
  std::vector<engine::Ref<engine::GameObject>> effects_display;  ///< not used by the catalogue logic
  std::vector<std::string> names;                                ///< display names by style index

  /// The number of ball styles.
  int count() const { return static_cast<int>(effects.size()); }
};
