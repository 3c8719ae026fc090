#include "content/GameContent.h"

#include "content/Icons.h"
#include "content/Meshes.h"
#include "content/MeshesLaneMarks.h"
#include "content/MeshesPinsetter.h"
#include "content/Sounds.h"
#include "content/Textures.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterGameContent(engine::Engine& engine) {
  RegisterGameSounds(engine);
  RegisterGameTextures(engine.textures());
  RegisterGameIcons(engine.icons());
  RegisterGameMeshes(engine.meshes());
  RegisterLaneMarkMeshes(engine.meshes());
  RegisterPinsetter(engine);
}

}  // namespace content
