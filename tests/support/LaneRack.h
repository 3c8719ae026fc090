#pragma once
// What the lane's physics checks share, in tests and benchmarks alike: the regulation rack spots,
// the fixed-lane fall test as the pins judge themselves, a flag for the ball's first pin contact,
// and vectors written as scene data. Engine headers only: benchmarks include it too.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace lane_rack {

/// Tells whether the ball has touched a pin since it was last cleared.
class PinTouchFlag : public engine::Component {
 public:
  bool touched = false;
  void OnCollisionEnter(const engine::Collision& c) override {
    if (c.otherTag == "BowlingPin") touched = true;
  }
};

/// A vector as scene data: "[x, y, z]".
inline std::string Vec(const glm::vec3& v) {
  std::ostringstream s;
  s.precision(6);
  s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
  return s.str();
}

/// The regulation spots, pin 1 first; +x is the player's left, so pins 2, 4 and 7 lie at +x.
inline std::vector<glm::vec3> RackSpots() {
  std::vector<glm::vec3> spots;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i <= row; ++i) spots.push_back({(row / 2.0f - i) * 2.024f, 0.01f, -46.0f - row * 1.753f});
  return spots;
}

/// The game's fixed-lane fall test: moved more than 0.5 along any axis, or tipped about z.
inline bool Fallen(const engine::GameObject& pin, const glm::vec3& spot) {
  glm::vec3 d = pin.transform().position() - spot;
  if (std::abs(d.x) > 0.5f || std::abs(d.y) > 0.5f || std::abs(d.z) > 0.5f) return true;
  float z = engine::QuatToEuler(pin.transform().rotation()).z;
  return z > 10.0f && z < 350.0f;
}

}  // namespace lane_rack
