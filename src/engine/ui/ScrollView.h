#pragma once
// A draggable area of `size` virtual pixels: dragging it moves its content (the `content` object,
// or its first child) along the allowed axes, within limits: content taller than the view moves
// until its top or bottom edge meets the view's (content shorter than the view stays at the top;
// sideways, at the left), so the content's widgets always cover what they can of the view. After
// a release the content glides on and slows down. Content with a CenterOnChild may move as far as
// centring its first or its last child.
//
// The content must be a child of the scroll view's object: its local position is the scroll
// offset (units). Its extent is that of every active widget below it.
//
// With `clipping` (the default) the widgets below the view are drawn, and take presses, only
// inside its rectangle. The view itself draws nothing: a background is a Sprite of its own.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class CenterOnChild;

class ScrollView : public Widget {
 public:
  bool vertical = true;     ///< drags move the content up and down
  bool horizontal = false;  ///< drags move the content sideways
  bool clipping = true;     ///< the content shows (and takes presses) only inside the view
  Ref<GameObject> content;  ///< what moves; the first child when none
  /// How quickly a released glide slows, per second: after a release at v units/s the content
  /// travels about v / deceleration further.
  float deceleration = 6.0f;

  /// The object that moves, or nullptr.
  GameObject* contentObject() const;
  /// The content's local position (units).
  glm::vec2 offset() const;
  /// Moves the content to `localOffset` (units, the content's local x and y), kept within the
  /// limits along the allowed axes; stops a glide.
  void ScrollTo(const glm::vec2& localOffset);
  /// Back to the start: the content's top (and left) edge at the view's.
  void ResetPosition();
  /// The offsets the content may take, units (min, max per axis); an axis that does not scroll
  /// has the current offset as both.
  void Limits(glm::vec2& min, glm::vec2& max);
  /// Where a glide from now would end (units), within the limits.
  glm::vec2 PredictedOffset();
  /// Stops a glide where the content is.
  void StopMomentum() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }
  glm::vec2 velocity() const { return velocity_; }

  /// Sets the content's offset as it is (a centring spring uses it).
  void SetOffset(const glm::vec2& localOffset);
  /// The view's rectangle in world x and y: min x, min y, max x, max y.
  glm::vec4 WorldClipRect();
  /// The view's centre in its own space (units).
  glm::vec2 LocalCentre();

  bool interactive() const override { return true; }
  void OnPress(const glm::vec2& point) override;
  void OnDrag(const glm::vec2& point, const glm::vec2& delta) override;
  void OnRelease(const glm::vec2& point, bool over) override;
  void OnCancelPress() override;
  void Update() override;

 protected:
  void Draw(UiSink&) override {}

 private:
  glm::vec2 Mask(glm::vec2 v) const { return {horizontal ? v.x : 0.0f, vertical ? v.y : 0.0f}; }
  void MoveBy(const glm::vec2& delta);
  void EndDrag();

  bool dragging_ = false;
  glm::vec2 lastLocal_{0.0f};
  glm::vec2 velocity_{0.0f};  // units per second
  bool movedThisFrame_ = false;
};

}  // namespace engine
