#pragma once
// The top of an interface: the camera that shows its widgets and the router of the pointer to them.
//
// Conventions the scene data follows:
// - The root's camera shows 2 world units vertically (orthographicSize 1) and the screen's aspect
//   horizontally, centred on the camera; 1 unit is 640 virtual pixels, so the screen is 1280
//   virtual pixels high whatever its real height. A widget at y + 1 is half a screen higher; one at
//   x = -200 is far off the screen.
// - The camera is the first Camera on the root's object or below it. When there is none the root
//   makes a child "UICamera" at local (0, 0, -10), unturned (looking along +z, +x right, +y up):
//   orthographic, size 1, clearFlags "depth", cullingMask 32 (layer 5 only), depth 10, near 0.3,
//   far 100. Widgets sit at z = 0 under the root (anything from z -9.7 to 90 is drawn). A camera
//   that the scene data provides is used as it is.
// - Every object under the root is put on layer 5 (Camera::kUILayer) when the root wakes and again
//   in every frame's LateUpdate, so objects made or moved under the root later are drawn with it.
// - One UiRoot per scene: the renderer draws every layer-5 widget through every camera that shows
//   layer 5, so a second root's camera would draw the first root's widgets again. An overlay that
//   needs a root of its own (a screen opened over any scene) stands far from the scene's root, so
//   neither camera sees the other's widgets, with a camera of higher depth, so it draws last.
//
// The pointer (touch 0) each frame: a press goes to the topmost interactive widget under it (the
// one drawn last: higher sortingOrder, then later in the hierarchy), which gets OnPress, OnDrag
// while held and OnRelease; a release over the same widget, with nothing drawn over it in the
// meantime, is a click. A press on a widget inside a scroll view that then moves further than a
// few virtual pixels becomes the scroll view's drag (the widget's press is canceled: no click).
// A press anywhere but on the text input being edited ends its editing (which submits it). A root
// whose camera draws later (higher depth) covers this one: a press on one of its widgets is not
// offered to this root's widgets at all.
//
// The game's own input is never consumed: the throw logic reads the same touches whether or not a
// widget took them. To leave alone a press that a widget took, game code asks WidgetAt(the touch's
// position) in the frame the touch begins (pressedWidget() says the same, but only once the
// root's Update has run in that frame).

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"

namespace engine {

class Camera;
class TextInput;
class Transform;
class Widget;

class UiRoot : public Component {
 public:
  /// Virtual pixels to a world unit: the screen is 1280 virtual pixels (2 units) high.
  static constexpr float kPixelsPerUnit = 640.0f;
  static constexpr float kVirtualHeight = 1280.0f;
  /// Virtual pixels a press may travel on a widget inside a scroll view before the view takes it as a drag.
  static constexpr float kDragThreshold = 12.0f;
  /// World units of `pixels` virtual pixels.
  static constexpr float PixelsToUnits(float pixels) { return pixels / kPixelsPerUnit; }
  /// Virtual pixels of `units` world units.
  static constexpr float UnitsToPixels(float units) { return units * kPixelsPerUnit; }

  /// The root on `t`'s object or the nearest one above it, or nullptr.
  static UiRoot* Above(const Transform& t);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// The camera that shows this root's widgets (made at Awake when the scene has none for it).
  Camera* camera() const;
  /// Screen pixels per world unit through the camera (480 on a 960-pixel-high screen).
  float screenPixelsPerUnit() const;
  /// The topmost interactive widget under this root at a screen point (pixels, y up), or nullptr.
  Widget* WidgetAt(const glm::vec2& screenPoint) const;
  /// True when another root, drawn later (its camera's depth is higher), has a widget at the point.
  bool CoveredAt(const glm::vec2& screenPoint) const;
  /// The widget holding the pointer's press, or nullptr.
  Widget* pressedWidget() const;

  /// The text input being edited under this root, or nullptr.
  TextInput* focused() const;
  /// Makes `input` the one being edited; the one edited before ends its editing (and submits).
  void SetFocus(TextInput* input);
  /// Forgets `input` as the one being edited (it ended its editing itself).
  void ClearFocus(TextInput* input);

  /// The icon called `name` (see Icons.h), drawn once for all the root's sprites; nullptr when unknown.
  std::shared_ptr<const Image> Icon(const std::string& name);

  /// Puts the root's object and everything under it on the UI layer.
  void ApplyLayers();

 private:
  void EnsureCamera();
  void Press(const glm::vec2& point);
  void Drag(const glm::vec2& point, const glm::vec2& delta);
  void Release(const glm::vec2& point, bool ended);

  Ref<Camera> camera_;
  Ref<Widget> pressed_;
  glm::vec2 pressStart_{0.0f};
  bool scrollTookOver_ = false;
  Ref<TextInput> focused_;
  std::map<std::string, std::shared_ptr<const Image>> icons_;
};

}  // namespace engine
