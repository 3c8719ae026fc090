#pragma once
// A camera: what the renderer draws the scene through, and what screen points turn into rays
// through. It looks along its transform's +z with +y up; +x of the view is the screen's right (the
// world's coordinates are left-handed: a camera looking down -z has world +x on its left). Its
// enabled state is its active flag; among active cameras the lower depth draws first.
//
// The matrices are OpenGL's: ViewMatrix() takes world points into a right-handed view space looking
// down -z, ProjectionMatrix() into clip space with depth -1..1. The aspect is the screen's width
// over its height. Screen points are pixels from the lower left corner, y up.

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Engine;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;      ///< vertical, degrees, perspective only; usually 40..70
  float nearClipPlane = 0.3f;     ///< units in front of the camera, > 0
  float farClipPlane = 1000.0f;   ///< units, > nearClipPlane
  bool orthographic = false;      ///< parallel projection (the UI's camera)
  float orthographicSize = 5.0f;  ///< half the view's height in units, orthographic only; the UI uses 1
  float depth = 0.0f;             ///< drawing order: lower first
  /// What the camera clears its view to before drawing: "sky" (the scene's sky, or the
  /// background colour without one), "color", "depth" (draws over the cameras before it) or "nothing".
  std::string clearFlags = "sky";
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};  ///< linear RGBA, for "color" (and "sky" without a sky)
  /// Layers drawn, one bit per layer: every layer but the UI's (5) by default; the UI camera sets 32.
  int cullingMask = ~(1 << 5);
  /// Part of the screen drawn into, 0..1 from the lower left: x, y, width, height.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

  static constexpr int kUILayer = 5;
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  /// Screen width over height.
  float aspect() const;
  glm::mat4 ProjectionMatrix() const;
  glm::mat4 ViewMatrix() const;
  /// The ray from the near plane through a screen point (pixels, y up), matching the matrices.
  Ray ScreenPointToRay(const glm::vec2& pixels) const;
  /// Screen point of a world point: x, y in pixels (y up) and z the distance in front of the
  /// camera in units (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  /// The tag that marks the main world camera.
  static constexpr const char* kMainTag = "MainCamera";
  /// The first active camera tagged kMainTag in the engine's scene, or nullptr.
  static Camera* Main(Engine& engine);
};

}  // namespace engine
