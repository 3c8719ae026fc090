#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Button::Click() {
  if (!interactable) return;
  // A listener may add listeners (or clear them): call the ones there were when the click came.
  std::vector<std::function<void()>> calls = listeners_;
  for (auto& call : calls) call();
  SendUiOperation(*this, target, onClick);
}

}  // namespace engine
