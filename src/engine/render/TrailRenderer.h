#pragma once
// A ribbon left behind a moving object (a thrown body's trail, a row of props sliding into place).
//
// Each LateUpdate, while emitting, it drops a point where the object is once it has moved
// minVertexDistance from the last one, and forgets points older than `time` seconds of scaled game
// time. The ribbon runs from the object's current position (the head) through the points back to the
// oldest, narrowing and fading with age. Its enabled state is whether it shows: disabled it draws
// nothing, and enabled again it starts from nothing (a new throw's trail does not reach back to where
// the last one was). StopEmitting instead leaves the points in place to fade out.
//
// By default the ribbon turns to face the camera about its own length (a streak in the air). With
// `faceCamera` off it lies flat, level across its length, shifted by `offset` from the object's
// path: a track on the ground under a rolling body, which the body itself hides where it covers it.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  /// The most points a trail keeps; the oldest go first past it.
  static constexpr int kPointCap = 4096;

  /// A place the object passed, and when (scaled game time, seconds).
  struct Point {
    glm::vec3 position{0.0f};
    double time = 0.0;
  };

  float time = 0.5f;                          ///< seconds a point lives, usually 0.1..5
  float startWidth = 0.5f;                    ///< units across at the head
  float endWidth = 0.0f;                      ///< units across at the oldest end (a point `time` old)
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};  ///< linear RGBA at the head
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};    ///< linear RGBA at the oldest end
  float minVertexDistance = 0.1f;             ///< units the object moves before a new point is kept
  bool emitting = true;                       ///< adds points as the object moves; off, the trail fades out
  bool additive = false;                      ///< glowing (additive, a rocket's trail) or alpha blending
  bool faceCamera = true;                     ///< turned to the camera; off: flat, level across its length
  glm::vec3 offset{0.0f};                     ///< world units from the path; (0, -r, 0): under a body of radius r

  void StartEmitting() { emitting = true; }
  void StopEmitting() { emitting = false; }
  /// Forgets every point.
  void Clear() { points_.clear(); }

  /// The kept points, oldest first; the head (the object's position) is not among them.
  const std::vector<Point>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

  /// Triangles (three vertices each) of the ribbon in world space, turned to face the camera at
  /// `cameraPosition` (or flat and level without `faceCamera`), moved by `offset`; uv.x runs
  /// 0 (newest) .. 1 (oldest) along it, uv.y 0..1 across. Front faces wind counter-clockwise on
  /// screen. Nothing while disabled.
  void AppendRibbon(const glm::vec3& cameraPosition, std::vector<ColorVertex>& out) const;
  BlendMode blend() const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<Point> points_;
  glm::vec3 head_{0.0f};  // the object's position at the last LateUpdate
  double now_ = 0.0;      // game time of the last LateUpdate
  bool headShown_ = false;
};

}  // namespace engine
