#pragma once
// A picture in memory: 8-bit RGBA rows from the top, as textures are made and screenshots saved.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width * height * 4 bytes, row 0 at the top
  /// An opaque white block the interface may draw plain colours from, so plain quads join the
  /// image's batch (the glyph atlas keeps one): its top-left pixel and side; side 0 when none.
  int solidX = 0, solidY = 0, solidSize = 0;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

/// Writes `image` as a PNG file; an error text when it cannot be written.
std::optional<std::string> WritePng(const std::string& path, const Image& image);
/// Reads a PNG (or any format stb_image knows) into RGBA; an error text when it cannot.
std::optional<std::string> ReadPng(const std::string& path, Image& out);

}  // namespace engine
