#pragma once
// A material: how a surface looks. A name, a colour, a gloss, an optional texture made in code (by
// the texture's name, usually the material's own: "Checker"), its tiling, and per-property texture
// offsets ("_MainTex" for the colour image, "_BumpMap" for the normal map) that scrolling water and
// conveyor belts move every frame.
//
// Materials are shared: renderers hold MaterialRef. Changing a shared material changes every
// renderer that uses it; MeshRenderer::materials() hands out instance copies for one renderer.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"

namespace engine {

class Material {
 public:
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kBumpMap = "_BumpMap";

  std::string name;                 ///< "Painted Floor"
  glm::vec4 color{1.0f};            ///< multiplies the texture; alpha is opacity for blended materials
  float gloss = 0.3f;               ///< 0 matte .. 1 mirror-like highlight
  float metallic = 0.0f;            ///< 0 plastic .. 1 metal (tints highlights with the colour)
  std::string texture;              ///< procedural texture name; empty for a plain colour
  glm::vec2 tiling{1.0f, 1.0f};     ///< texture repeats across the mesh's 0..1 coordinates
  float bumpStrength = 1.0f;        ///< 0 flat .. 1 the texture's full relief
  glm::vec3 emission{0.0f};         ///< light the surface gives off itself, linear RGB
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;               ///< ignores lights and fog (glowing signs, the sea's sparkle)
  bool doubleSided = false;         ///< drawn from both sides (leaves, flags, thin walls)

  /// Offset of a texture property, (0, 0) when never set.
  glm::vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, const glm::vec2& offset);
  const std::map<std::string, glm::vec2>& textureOffsets() const { return offsets_; }

  /// A copy with the same look and name, for one renderer to change alone.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::map<std::string, glm::vec2> offsets_;
};

using MaterialRef = std::shared_ptr<Material>;

class TextureLibrary;

/// The shared materials of a run, by name. A material is looked up in the definitions of
/// assets/materials.json first; an unknown name gets a material of that name with the procedural
/// texture of the same name when there is one, else a plain white one (logged once). Texture names
/// are those of `textures`, the library the game registers its recipes into.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(const TextureLibrary& textures) : textures_(textures) {}

  /// Reads `file` as LoadDefinitions does, but only when a material is first asked for (and logs
  /// its error text then): by that time the game has registered its textures, which the
  /// definitions name.
  void LoadDefinitionsLater(const std::string& file);
  /// Reads the definitions in `file` (a JSON object: name -> {color, gloss, metallic, texture,
  /// tiling, bump, emission, blend, unlit, doubleSided}); a missing file means none. An error text
  /// for a broken file (nothing read) or for broken entries (skipped; the others are read).
  std::optional<std::string> LoadDefinitions(const std::string& file);
  /// The shared material `name`, made on first use.
  MaterialRef Get(const std::string& name);
  /// True when `name` has a definition or a procedural texture of that name.
  bool Knows(const std::string& name);
  /// Forgets every shared material (a new run of tests, say); the definitions stay.
  void Clear() { shared_.clear(); }

 private:
  void LoadPending();

  const TextureLibrary& textures_;
  std::string pending_;                   // the file LoadDefinitionsLater asked for, not read yet
  std::map<std::string, Material> defs_;  // parsed definitions, copied into the shared ones
  std::map<std::string, MaterialRef> shared_;
};

}  // namespace engine
