#pragma once
// One tween's named arguments, and the handle that stops or asks after a running tween.
//
//   engine.tweens().MoveTo(panel, showPos, {.time = 0.4f, .onCompleteOp = "tableArrived",
//                                          .onCompleteTarget = hud});
//   engine.tweens().ScaleTo(banner, glm::vec3(1.2f), {.time = 1, .onComplete = [this] { Shrink(); }});

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

/// The arguments every tween takes; designated initialisers name the ones that differ from the
/// defaults. Members are in the order designated initialisers must follow.
struct TweenArgs {
  float time = 1.0f;            ///< seconds from start to end, usually 0.2..15; 0 jumps to the end
  float delay = 0.0f;           ///< seconds to wait before starting, usually 0..10
  Ease easing = kDefaultEase;   ///< ease-out-expo unless named
  bool local = false;           ///< positions and rotations in the parent's space instead of the world's
  bool realtime = false;        ///< counted in unscaled time: runs on while the game is paused
  bool orientToPath = false;    ///< moves: turn the object's +z along its direction of travel
  float lookTime = 0.0f;        ///< seconds to turn towards the direction of travel, usually 0..1; 0 at once
  bool smooth = true;           ///< path moves: a smooth curve through the points; false: straight segments
  bool fromCurrent = true;      ///< path moves: start where the object stands and run to the first point first
  std::function<void()> onComplete{};   ///< called once, after the last step has put the object on its end value
  std::string onCompleteOp{};           ///< an operation by name, run after onComplete (scene-data completions)
  Ref<GameObject> onCompleteTarget{};   ///< whose components get onCompleteOp; none: the tweened object's
  Ref<Component> onCompleteComponent{};  ///< or this one component alone gets onCompleteOp
};

struct TweenStore;

/// Names a tween that was started. Copies name the same tween; a handle never keeps a tween alive
/// and stays safe to use after the tween (or the engine) is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  /// Ends the tween where it stands, without its completion. Nothing when it is no longer running.
  void Stop();
  /// Waiting out its delay or moving; false once completed, stopped, replaced or its object destroyed.
  bool running() const;

 private:
  friend class Tweens;
  TweenHandle(std::weak_ptr<TweenStore> store, uint64_t id) : store_(std::move(store)), id_(id) {}
  std::weak_ptr<TweenStore> store_;
  uint64_t id_ = 0;
};

}  // namespace engine
