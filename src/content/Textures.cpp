#include "content/Textures.h"

namespace content {

void RegisterGameTextures(engine::TextureLibrary& library) {
  RegisterAlleyTextures(library);
  RegisterPinAndBallTextures(library);
  RegisterSceneryTextures(library);
}

}  // namespace content
