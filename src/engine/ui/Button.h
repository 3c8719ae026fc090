#pragma once
// A button: a Sprite (its face: colour, corners, border, icon) that calls its listeners and an
// operation by name when clicked. While pressed it darkens; while not interactable it fades and
// ignores clicks, but still takes presses, so they never fall through to what is under it.
//
// Scene data binds a click with `onClick` (an operation name, e.g. "OnPauseButton") and `target`
// (the object whose components get it; the button's own object when not set).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Button : public Sprite {
 public:
  Ref<GameObject> target;  ///< gets `onClick`; the button's own object when none
  std::string onClick;     ///< operation name; empty calls none

  /// Calls `listener` on every click, after the ones added before it.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// What a click does: the listeners, then `onClick` on the target; nothing when not interactable.
  void Click();

  bool interactive() const override { return true; }
  void OnClick() override { Click(); }

 protected:
  bool ShowsPress() const override { return true; }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
