#pragma once
// Textures made in code by material name: "Brown Marble", "Wood Plank", "Star Tile" ... Each is a
// seamless (tiling) colour image with a matching normal map, drawn from seeded noise, so the game
// ships no image files. The library makes each one once and keeps it.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

/// One procedural texture: the colour image (sRGB-looking 8-bit RGBA) and its tangent-space normal
/// map (RGB = normal * 0.5 + 0.5, flat is (128, 128, 255)), both the same square size.
struct TextureSet {
  std::string name;
  Image albedo;
  Image normal;
};

class TextureLibrary {
 public:
  /// Size in pixels of each side of the made textures; 256 is plenty for the phone-sized window.
  explicit TextureLibrary(int size = 256) : size_(size) {}

  /// True when `name` is a texture the library can make.
  static bool Knows(const std::string& name);
  /// Every texture name the library can make, in a stable order.
  static std::vector<std::string> Names();

  /// The texture called `name`, made on first use; nullptr when the name is unknown.
  std::shared_ptr<const TextureSet> Get(const std::string& name);

  /// Makes the named textures not made yet, several at once on worker threads, and keeps them:
  /// a new scene's textures in a fraction of the time one after another would take.
  void Prepare(const std::vector<std::string>& names);

  /// Makes a texture without keeping it (for tests and tools); empty images when the name is
  /// unknown or the size is below 1 or above 4096.
  static TextureSet Make(const std::string& name, int size);

 private:
  int size_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const TextureSet>> made_;
};

}  // namespace engine
