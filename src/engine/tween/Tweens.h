#pragma once
// Running tweens: moves, paths, scales and turns of scene objects over time, with easing and a
// completion call. Advanced once per frame in the timer phase, on scaled game time.
//
// The rules game code relies on:
// - A tween counts time from the frame after the one it was started in (started between frames:
//   from the next frame), so after n frames of 1/60 s it has run n/60 s. Its start value is taken
//   when its delay is over, from wherever the object is then.
// - A new tween replaces the object's tweens of the same kind at once, even while they wait out a
//   delay: a move (to, by, along a path) replaces a move, a scale a scale, a turn a turn; a move
//   that faces along its path counts as a turn too. Replaced tweens end without their completion.
//   Tweens of different kinds run together.
// - On the last step the object gets the exact end value, then the completion runs, once, in that
//   frame. A completion may start new tweens (on the same object too) or destroy the object.
// - Time stands still for a tween while its object is inactive in the hierarchy. A tween whose
//   object is destroyed (or has a destroy pending) ends silently: no completion.
// - Scaled game time drives them unless `realtime` is set: timeScale 0 freezes them.
//
// What this is not: an animation system. There are no loops or sequences; a completion that
// starts the next tween makes one.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  /// Moves the object's position to `position` (world units; the parent's space when args.local).
  TweenHandle MoveTo(GameObject* object, const glm::vec3& position, TweenArgs args = {});
  /// Moves the object by `offset` from where it stands when the delay is over (world, or the parent's space).
  TweenHandle MoveBy(GameObject* object, const glm::vec3& offset, TweenArgs args = {});
  /// Moves the object along `points` at an even pace: a smooth curve unless args.smooth is false;
  /// from where it stands unless args.fromCurrent is false. Ends exactly on the last point.
  TweenHandle MoveAlongPath(GameObject* object, std::vector<glm::vec3> points, TweenArgs args = {});
  /// Scales the object's local scale to `scale` (1 is the size it was made at).
  TweenHandle ScaleTo(GameObject* object, const glm::vec3& scale, TweenArgs args = {});
  /// Multiplies the object's local scale by `factor`, component by component, as it is when the delay is over.
  TweenHandle ScaleBy(GameObject* object, const glm::vec3& factor, TweenArgs args = {});
  /// Turns the object to Euler angles in degrees (world, or local when args.local), the short way round.
  TweenHandle RotateTo(GameObject* object, const glm::vec3& eulerDegrees, TweenArgs args = {});

  /// Carries the object's running moves (to, by, along a path) along by `offset` world units: their
  /// start and end points move with it, so a move whose frame of reference shifted (a widget kept to
  /// a screen edge that moved) still ends in the same place relative to that frame.
  void Shift(GameObject* object, const glm::vec3& offset);
  /// Ends every tween of `object` where it stands, without completions.
  void Stop(GameObject* object);
  /// Ends every tween, without completions (a scene change, say).
  void StopAll();
  /// The object has a tween waiting or moving.
  bool IsTweening(const GameObject* object) const;
  /// Tweens waiting or moving.
  size_t count() const;

  /// Advances every tween by the frame's time and runs the completions that are due.
  void Advance();

 private:
  struct Request;
  TweenHandle Start(GameObject* object, Request request, TweenArgs args, const char* what);

  Engine* engine_;
  std::shared_ptr<TweenStore> store_;  // shared with the handles, which hold it weakly
  double lastScaled_ = 0.0;            // the clocks at the last Advance, seconds
  double lastReal_ = 0.0;
};

}  // namespace engine
