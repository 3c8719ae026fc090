#include "content/GameContent.h"

#include "content/Sounds.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterGameContent(engine::Engine& engine) {
  RegisterGameSounds(engine);
}

}  // namespace content
