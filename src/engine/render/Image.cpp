#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<std::string> WritePng(const std::string& path, const Image& image) {
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return "no picture to write to " + path;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return "cannot write " + path;
  return {};
}

std::optional<std::string> ReadPng(const std::string& path, Image& out) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
  out = Image(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, out.rgba.begin());
  stbi_image_free(data);
  return {};
}

}  // namespace engine
