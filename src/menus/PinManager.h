#pragma once
// The pin catalogue of a scene: one entry per pin style, set in the scene. Its size decides how
// many marks the style mirrors hold; choosing, storing and dressing with styles build on it.

#include <string>
#include <vector>

#include "app/SingletonPerfect.h"

class PinManager : public SingletonPerfect<PinManager> {
 public:
  static PinManager& Instance() { return *mInstance(); }

  std::vector<std::string> mats;     ///< pin material by style index: one per style
  std::vector<std::string> colars;   ///< collar material by style index
  std::vector<engine::Ref<engine::GameObject>> effects;
  std::vector<std::string> names;

  /// The number of pin styles.
  int count() const { return static_cast<int>(mats.size()); }
};
