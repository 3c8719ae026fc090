#pragma once
// The base of the interface's widgets: a rectangle of `size` virtual pixels (640 to a world unit)
// around the object's position, drawn by the camera of the UiRoot above it. The rectangle follows
// the object's whole transform, so a tween that moves, scales or turns a widget moves, scales or
// turns its picture and the area that takes its presses alike.
//
// Widgets under a clipping ScrollView are cut to the view's rectangle, both what they draw and
// where they can be pressed: a button scrolled out of sight cannot be clicked.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class ScrollView;
class UiRoot;

/// Where a widget's triangles go: the draw list, cut to a rectangle when a scroll view clips the
/// widget. The rectangle is in world x and y (the UI camera looks along +z, unturned).
class UiSink {
 public:
  explicit UiSink(UiDrawList& list) : list_(&list) {}
  UiSink(UiDrawList& list, const glm::vec4& clip) : list_(&list), clip_(clip), clipping_(true) {}
  /// Appends triangles (three vertices each), cut to the clip rectangle when there is one.
  void Add(const std::shared_ptr<const Image>& texture, uint64_t version, const ColorVertex* vertices, size_t count);
  void Add(const std::shared_ptr<const Image>& texture, uint64_t version, const std::vector<ColorVertex>& vertices) {
    Add(texture, version, vertices.data(), vertices.size());
  }

 private:
  UiDrawList* list_;
  glm::vec4 clip_{0.0f};  // min x, min y, max x, max y
  bool clipping_ = false;
  std::vector<ColorVertex> cut_;
};

class Widget : public UiDrawable {
 public:
  glm::vec2 size{100.0f, 100.0f};  ///< virtual pixels (1280 is the screen's height)
  glm::vec4 color{1.0f};           ///< sRGB with alpha, as the designer picked it
  /// The point of the rectangle that sits at the object's position: (0, 0) its lower left, (0.5, 0.5)
  /// its centre (the default), (1, 1) its upper right.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Takes presses although it does nothing with them: a pop-up's backdrop keeps clicks from
  /// reaching the HUD under it. Buttons, toggles, text inputs and scroll views always take them.
  bool raycastTarget = false;
  /// Buttons, toggles and text inputs react to presses only while this is set; a widget that is not
  /// interactable still takes the press, so it never falls through to what is under it.
  bool interactable = true;

  /// True when the widget takes presses (UiRoot offers it the pointer).
  virtual bool interactive() const { return raycastTarget; }
  /// Width and height in virtual pixels: `size`, or what the content needs (a label's text).
  virtual glm::vec2 ContentSize() { return size; }
  /// The pivot in use: `pivot`, or one the widget derives (a label's from its alignment).
  virtual glm::vec2 ContentPivot() { return pivot; }

  /// The rectangle in the object's own space, world units before its transform: min x, min y, max x, max y.
  glm::vec4 LocalRect();
  /// The rectangle on the screen, pixels from the lower left (the bounds of a turned one); empty
  /// without a UI camera.
  Rect ScreenRect();
  /// True when the screen point (pixels, y up) falls on the widget and inside any scroll view that clips it.
  bool Contains(const glm::vec2& screenPoint);
  /// The point of the widget's plane under a screen point, in the object's own space (units); false
  /// without a UI camera or when the plane is edge on.
  bool ScreenToLocal(const glm::vec2& screenPoint, glm::vec2& local);

  /// The UiRoot above this object (or on it), or nullptr.
  UiRoot* root() const;
  /// The camera that shows the widget: its root's, or nullptr.
  Camera* uiCamera() const;
  /// The nearest scroll view above this object, or nullptr.
  ScrollView* enclosingScrollView() const;
  /// The pointer went down on this widget and has not been released.
  bool pressed() const { return pressed_; }

  // What the UiRoot tells the widget it pressed (screen pixels, y up).
  virtual void OnPress(const glm::vec2& /*point*/) {}
  /// Every frame the press is held: where the pointer is and how far it moved since the last frame.
  virtual void OnDrag(const glm::vec2& /*point*/, const glm::vec2& /*delta*/) {}
  /// The press ended; `over` when it ended on this widget (a click follows).
  virtual void OnRelease(const glm::vec2& /*point*/, bool /*over*/) {}
  /// The press was taken away (a scroll view took over the drag, or the window lost focus): no click.
  virtual void OnCancelPress() {}
  /// A press and a release on this widget.
  virtual void OnClick() {}

  /// Draws the widget, cut to the scroll view that clips it.
  void AppendUi(UiDrawList& list) final;

 protected:
  /// The widget's own triangles, in world space.
  virtual void Draw(UiSink& out) = 0;
  /// World units that one screen pixel spans in the widget's own space (for anti-aliased edges);
  /// derived from the screen height when there is no UI camera.
  float LocalPixel();

 private:
  friend class UiRoot;
  /// The clip rectangle (world x, y) of the nearest clipping scroll view above; false when none.
  bool ClipRect(glm::vec4& out) const;
  bool pressed_ = false;
};

/// Calls the operation `op` on the first component of `target` (or of `self`'s object when
/// `target` is none) that has it; logs a warning naming `self` when none has. Nothing for an empty op.
void SendUiOperation(Component& self, const Ref<GameObject>& target, const std::string& op);

}  // namespace engine
