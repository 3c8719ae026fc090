#pragma once
// The pinsetter at the end of the lane, made in code: the hood (the masking unit over the pin deck,
// a moulded shell with a painted face), the side kickbacks' panels and the lane-number badge, with
// the textures they wear. Scene data names the shapes "pinsetter_hood", "pinsetter_kickback" and
// "pinsetter_badge", and the textures "Pinsetter Hood", "Kickback Panel" and "Lane Number 1" ..
// "Lane Number 99" (see LaneNumberPlate for how a scene picks its lane's number).
// None of this collides: the lane's own boxes do, unchanged.

#include <string>

namespace engine {
class Engine;
class MeshLibrary;
class TextureLibrary;
}  // namespace engine

namespace content {

/// The numbers a lane-number badge can show.
inline constexpr int kFirstLaneNumber = 1;
inline constexpr int kLastLaneNumber = 99;

/// The texture that shows lane `number` (kFirstLaneNumber..kLastLaneNumber): "Lane Number 7".
std::string LaneNumberTexture(int number);

/// The shapes, each filling its `size` box:
/// - "pinsetter_hood": the hood, size.x wide; it stands on y = 0 (the lip of its opening) with its
///   painted face at the front (z = 0) and runs back to z = -size.z. The face curves back as it
///   rises and is bevelled at the lip and the crown; the face's texture covers the face from the
///   lip (v = 0) to the crown (v = 1).
/// - "pinsetter_kickback": an upright panel centred on its origin, size.x thick, the panel's faces
///   on either side textured along its length (u = 1 at the front, +z) and height; a bevelled
///   fascia stands 0.15 units proud of the front face so it never shows less than the box it dresses.
/// - "pinsetter_badge": a rounded plaque facing +z, centred, its front textured once across.
void RegisterPinsetterMeshes(engine::MeshLibrary& meshes);

/// The hood's painted face, the kickbacks' panels and the lane numbers (TexturesPinsetter.cpp).
void RegisterPinsetterTextures(engine::TextureLibrary& textures);

/// Both of the above into `engine`'s libraries.
void RegisterPinsetter(engine::Engine& engine);

}  // namespace content
