#include "content/GameContent.h"

#include "engine/core/Engine.h"

namespace content {

void RegisterGameContent(engine::Engine& engine) {
  (void)engine;
}

}  // namespace content
