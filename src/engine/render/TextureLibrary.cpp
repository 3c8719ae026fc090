#include "engine/render/TextureLibrary.h"

// Stand-in until the texture generators land.
namespace engine {
bool TextureLibrary::Knows(const std::string&) { return false; }
std::vector<std::string> TextureLibrary::Names() { return {}; }
std::shared_ptr<const TextureSet> TextureLibrary::Get(const std::string&) { return nullptr; }
TextureSet TextureLibrary::Make(const std::string& name, int) { return TextureSet{name, {}, {}}; }
}  // namespace engine
