#pragma once
// Textures made in code by name. A recipe paints a seamless (tiling) colour image and the height
// field of its normal map on a canvas (TextureCanvas.h), from noise seeded by the texture's name, so
// a game ships no image files. The game registers its recipes into its engine's library; the engine
// itself knows only neutral ones: the sky's "Cloud", a "Soft Particle" dot for sprites and effects,
// and a "Checker" to test with.
// The library makes each texture once and keeps it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

namespace texture_canvas {
struct Canvas;
}

/// One procedural texture: the colour image (sRGB-looking 8-bit RGBA) and its tangent-space normal
/// map (RGB = normal * 0.5 + 0.5, flat is (128, 128, 255)), both the same square size.
struct TextureSet {
  std::string name;
  Image albedo;
  Image normal;
};

class TextureLibrary {
 public:
  /// Paints a whole canvas; `seed` comes from the texture's name, the same on every machine and run.
  using Paint = std::function<void(texture_canvas::Canvas& canvas, uint32_t seed)>;

  /// Size in pixels of each side of the made textures; 256 is plenty for the phone-sized window.
  /// A new library knows the engine's own recipes.
  explicit TextureLibrary(int size = 256);

  /// Adds the recipe `name`: `paint` and `depth`, how tall a height of 1 stands in texture widths
  /// for the normal map. A name registered again takes the new recipe (and forgets a texture made
  /// from the old one). Register before the textures are asked for: a scene's textures are made on
  /// worker threads. `scale` makes it that many times the library's size a side (2 for a floor seen
  /// from close by on a large screen; 1 to 4).
  void Register(const std::string& name, Paint paint, float depth, int scale = 1);

  /// Keeps `albedo` as the texture `name` (with a flat normal map), for pictures drawn rather than
  /// painted (a model's preview); a recipe of that name registered later replaces it.
  void Add(const std::string& name, Image albedo);

  /// True when `name` is a texture the library can make (or was handed with Add).
  bool Knows(const std::string& name) const;
  /// Every texture name the library can make, in the order they were registered.
  std::vector<std::string> Names() const;

  /// The texture called `name`, made on first use; nullptr when the name is unknown.
  std::shared_ptr<const TextureSet> Get(const std::string& name);

  /// Makes the named textures not made yet, several at once on worker threads, and keeps them:
  /// a new scene's textures in a fraction of the time one after another would take.
  void Prepare(const std::vector<std::string>& names);

  /// Makes a texture without keeping it (for tests and tools); empty images when the name is
  /// unknown or the size is below 1 or above 4096.
  TextureSet Make(const std::string& name, int size) const;

 private:
  struct Recipe {
    Paint paint;
    float depth = 0.0f;
    int scale = 1;
  };
  bool KnowsLocked(const std::string& name) const { return recipes_.count(name) > 0 || added_.count(name) > 0; }

  int size_;
  mutable std::mutex mutex_;  // guards the recipes and the made textures
  std::vector<std::string> order_;
  std::map<std::string, Recipe> recipes_;
  std::map<std::string, std::shared_ptr<const TextureSet>> made_;
  std::set<std::string> added_;  // made_ entries handed in with Add: no recipe makes them again
};

}  // namespace engine
