#pragma once
// Numbers as the physics warnings print them: short (0.5, -1, 1e+09), not to_string's 0.500000.
// Internal to the physics sources.

#include <cstdio>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

inline std::string NumberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

inline std::string NumberText(const glm::vec3& v) {
  return "(" + NumberText(v.x) + ", " + NumberText(v.y) + ", " + NumberText(v.z) + ")";
}

}  // namespace engine
