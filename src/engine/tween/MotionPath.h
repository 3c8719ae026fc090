#pragma once
// A path of positions that things move along at an even pace: straight segments between the points,
// or a smooth curve through them (centripetal Catmull-Rom, which never loops or kinks between
// unevenly spaced points). Positions are looked up by distance along the path, so equal steps of
// distance are equal steps of travel on the curve too.
//
// Also the turn towards the direction of travel that path moves and the path follower share.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class MotionPath {
 public:
  enum class Shape { Polyline, Smooth };

  MotionPath() = default;
  /// A path through `points` in order; repeated neighbours are merged. Non-finite points are dropped.
  MotionPath(std::vector<glm::vec3> points, Shape shape);

  bool empty() const { return points_.empty(); }
  Shape shape() const { return shape_; }
  /// The points the path runs through, after merging repeats.
  const std::vector<glm::vec3>& points() const { return points_; }
  /// Total length along the path, units; 0 for a single point.
  float length() const { return total_; }

  /// The position `distance` units from the start (clamped to the path); the ends are the exact
  /// first and last points. The origin for an empty path.
  glm::vec3 PointAt(float distance) const;
  /// The unit direction of travel at `distance`; zero when the path is a single point. At a corner
  /// of a polyline it is the direction of the segment ahead; at the end, that of the last one.
  glm::vec3 DirectionAt(float distance) const;

 private:
  struct Cubic {
    glm::vec3 a, b, c, d;  // a u^3 + b u^2 + c u + d for u in 0..1
  };
  void BuildCubics();
  // Smooth paths: position and derivative on segment `seg` at curve parameter u (0..1).
  glm::vec3 CurvePoint(size_t seg, float u) const;
  glm::vec3 CurveTangent(size_t seg, float u) const;
  glm::vec3 PointOnSegment(size_t seg, float u) const;

  Shape shape_ = Shape::Polyline;
  std::vector<glm::vec3> points_;
  std::vector<Cubic> cubics_;  // smooth paths: one per segment
  // Arc length table: kSamples entries per segment (one for a polyline), cumulative from the start.
  std::vector<float> lengths_;
  float total_ = 0.0f;
};

/// The rotation whose +z points along `direction`, +y kept as near to world up as it can be.
glm::quat HeadingRotation(const glm::vec3& direction);
/// A step of the turn from `current` to `desired`: all of it when `lookTime` is 0, else about
/// 95 percent of the way after `lookTime` seconds. `dt`: seconds this step, usually 1/60.
glm::quat TurnToward(const glm::quat& current, const glm::quat& desired, float dt, float lookTime);

}  // namespace engine
