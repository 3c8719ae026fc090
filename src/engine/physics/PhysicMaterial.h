#pragma once
// The surface of a collider: friction, rolling and spinning friction and bounciness. Two touching
// surfaces combine as Bullet does: friction and restitution multiply (0.15 on 0.5 gives 0.075);
// rolling and spinning friction each take the other side's friction as a weight.

#include <algorithm>

namespace engine {

struct PhysicMaterial {
  float friction = 0.5f;          ///< dimensionless, usually 0..1
  float rollingFriction = 0.0f;   ///< dimensionless, small, e.g. 0.02
  float spinningFriction = 0.0f;  ///< dimensionless, small, e.g. 0.02
  float restitution = 0.0f;       ///< bounciness, 0 (none) .. 1 (keeps its speed)

  static float CombineFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return Limit(a.friction * b.friction);
  }
  static float CombineRestitution(const PhysicMaterial& a, const PhysicMaterial& b) {
    return a.restitution * b.restitution;
  }
  static float CombineRollingFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return Limit(a.rollingFriction * b.friction + b.rollingFriction * a.friction);
  }
  static float CombineSpinningFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return Limit(a.spinningFriction * b.friction + b.spinningFriction * a.friction);
  }

  friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;

 private:
  static float Limit(float f) { return std::clamp(f, -10.0f, 10.0f); }  // Bullet's own bound
};

}  // namespace engine
