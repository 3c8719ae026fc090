#include "engine/ui/Font.h"

// Stand-in until the text work lands: no glyphs, empty layouts.
namespace engine {
struct FontLibrary::Impl {
  std::shared_ptr<Image> atlas = std::make_shared<Image>(1, 1);
};
FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;
TextLayout FontLibrary::Layout(const std::string&, float, TextAlign, float, bool) { return {}; }
float FontLibrary::Measure(const std::string&, float, bool) { return 0.0f; }
bool FontLibrary::CanDraw(char32_t) { return false; }
std::shared_ptr<const Image> FontLibrary::atlas() const { return impl_->atlas; }
uint64_t FontLibrary::atlasVersion() const { return 0; }
std::vector<std::string> FontLibrary::fontFiles() const { return {}; }
}  // namespace engine
