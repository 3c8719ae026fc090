#include "hud/PopUp.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace {

// The completions hold the banner weakly: the tween runs on another object (the banner's picture),
// which may outlive the component that started it.
template <class Fn>
auto Weakly(PopUp* self, Fn fn) {
  return [ref = engine::Ref<PopUp>(self), fn] {
    if (PopUp* p = ref.get()) fn(*p);
  };
}

}  // namespace

void PopUp::Grow() {
  engine::GameObject* object = animated();
  if (!object) {
    engine::Log::Warning(typeName() + " '" + gameObject().name() + "': nothing to pop up");
    return;
  }
  showing_ = true;
  engine().tweens().ScaleTo(object, scaleToSize,
                            {.time = scaleToTime / Pace(),
                             .onComplete = Weakly(this, [](PopUp& p) { p.scaleUpToFunc(); })});
}

void PopUp::Shrink() {
  engine::GameObject* object = animated();
  if (!object) return;
  engine().tweens().ScaleTo(object, scaleDownSize,
                            {.time = scaleToTime / Pace(),
                             .delay = delayTime / Pace(),
                             .onComplete = Weakly(this, [](PopUp& p) {
                               p.showing_ = false;
                               p.scaleDownToFunc();
                             })});
}

void PopUp::scaleUpToFunc() { Shrink(); }

float PopUp::Pace() const { return pace > 0.0f && std::isfinite(pace) ? pace : 1.0f; }
