#pragma once
// The game's textures, painted in code with the engine's texture canvas: the alleys' materials, the
// pins' and balls' finishes and the scenery round them. Each is registered by the name scenes and
// materials.json use ("Wood Plank", "Pin White", "Palm Bark" ...); the engine seeds it from that name.

namespace engine {
class TextureLibrary;
}

namespace content {

/// Registers every game texture into `library`.
void RegisterGameTextures(engine::TextureLibrary& library);

/// The alleys' materials are painted at twice the library's size a side: the lane just past the
/// foul line spans a large screen's width, where the library's size would be magnified into a blur.
inline constexpr int kAlleyTextureScale = 2;

// One theme each, in the files of the same name.
void RegisterAlleyTextures(engine::TextureLibrary& library);
void RegisterMoreAlleyTextures(engine::TextureLibrary& library);  // TexturesAlleyMore.cpp
void RegisterPinAndBallTextures(engine::TextureLibrary& library);
void RegisterSceneryTextures(engine::TextureLibrary& library);

}  // namespace content
