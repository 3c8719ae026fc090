#pragma once
// The game's one random generator. Seeded once per run (`--seed`), so a headless run with the same
// seed plays the same game.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }

  /// A float in [min, max], both ends included.
  float Range(float min, float max);
  /// An int in [min, max): the upper bound is excluded; returns min when max <= min.
  int Range(int min, int max);
  /// A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
