#include "engine/core/Random.h"

namespace engine {

float Random::Range(float min, float max) {
  // mt19937 yields every 32-bit value, so dividing by the largest one reaches both ends.
  double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(gen_);
}

}  // namespace engine
