#include "content/Textures.h"

namespace content {

void RegisterGameTextures(engine::TextureLibrary& library) {
  RegisterAlleyTextures(library);
  RegisterMoreAlleyTextures(library);
  RegisterPinAndBallTextures(library);
  RegisterSceneryTextures(library);
}

}  // namespace content
