#pragma once
// Keeps a widget at a fixed distance from an edge or corner of the screen's safe area, whatever the
// window's shape: `edge` names the point of the safe area (a corner, the middle of a side, or the
// centre) and `offset` the distance from it in virtual pixels (x right, y up). A window that is
// wider than the screen shrinks to fit (`fitWidth`, `fitHeight`): its scale is the smaller of 1 and
// the room the safe area leaves divided by that size, so it never grows beyond its design size.
//
// The anchor places its object when it is first enabled, and again whenever the screen's size or
// safe area has changed (checked every frame, and on every query): it then moves the object by
// how far its anchored point moved, wherever the object was (shown, or parked off screen by the
// game), and carries the object's running moves along with it, so a widget sliding in or out
// still ends up in the same place relative to its edge.
//
// What this is not: a layout system. It knows nothing of the widget's size except through
// `fitWidth` / `fitHeight`; offsets are not scaled by the fit.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

namespace engine {

class Camera;

class ScreenAnchor : public Component {
 public:
  /// "center", "top", "bottom", "left", "right", "topLeft", "topRight", "bottomLeft" or "bottomRight".
  std::string edge = "center";
  glm::vec2 offset{0.0f};   ///< virtual pixels from the anchored point to the object's position (y up)
  float fitWidth = 0.0f;    ///< virtual pixels that must fit across the safe area; 0 leaves the width alone
  float fitHeight = 0.0f;   ///< virtual pixels that must fit up the safe area; 0 leaves the height alone
  bool useSafeArea = true;  ///< measure from the safe area (false: from the whole screen)

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  /// Catches up with a changed screen now (moves the object, scales it); nothing when unchanged.
  void Refresh();
  /// World position of the anchored point plus `offset` plus `extra` (virtual pixels), as the screen is now.
  glm::vec3 Placement(const glm::vec2& extra = glm::vec2(0.0f));
  /// The fit's scale now: 1, or less when the safe area is smaller than fitWidth x fitHeight.
  float FitScale();
  /// The edge's point as fractions of the safe area: (0, 0) lower left, (1, 1) upper right;
  /// false for a name that is not an edge.
  static bool EdgeFraction(const std::string& edge, glm::vec2& out);

 private:
  struct Shape {
    int width = 0, height = 0;
    Rect safe;
    float orthoSize = 0.0f;
    bool operator==(const Shape& o) const {
      return width == o.width && height == o.height && safe.x == o.safe.x && safe.y == o.safe.y &&
             safe.width == o.safe.width && safe.height == o.safe.height && orthoSize == o.orthoSize;
    }
  };
  Shape CurrentShape() const;
  /// The area measured from, screen pixels from the lower left.
  Rect Area() const;
  /// World position of the anchored point on the screen as it is now, at the object's depth.
  glm::vec3 AnchorPoint();
  /// The edge's point as fractions of the area (the centre, with one warning, for a bad name).
  glm::vec2 Fraction();
  /// World units per virtual pixel (1 / 640 unless the UI camera's size differs from 1).
  float UnitsPerVirtualPixel() const;
  /// The camera of the UiRoot above, if any, and half the height it sees in world units (1 without
  /// an orthographic camera of a size above 0).
  Camera* UiCamera() const;
  static float HalfHeight(const Camera* camera);

  std::string warnedEdge_;  // the bad edge name already warned about
  glm::vec3 designScale_{1.0f};
  Shape applied_;
  glm::vec3 appliedPoint_{0.0f};  // the anchored point (world) when the object was last placed
  bool placed_ = false;
};

}  // namespace engine
