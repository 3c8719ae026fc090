#pragma once
// Text for the interface: DejaVu Sans (regular and bold) through stb_truetype, with a CJK font from
// Debian's font packages when one is installed. Glyphs are drawn on demand into one shared atlas
// image that the renderer uploads when its version changes. A character no font can draw comes
// out as a visible replacement (a box or "?"), never as nothing and never as a crash.
//
// (Interface; the text work fills in FontLibrary.cpp.)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

/// One glyph placed by Layout: a rectangle in pixels (x right, y up, origin at the top-left corner
/// of the text block, so lines go down to negative y) and its place in the atlas (uv, (0, 0) the
/// atlas image's top-left).
struct GlyphQuad {
  glm::vec2 min{0.0f};    ///< lower left, pixels
  glm::vec2 max{0.0f};    ///< upper right, pixels
  glm::vec2 uvMin{0.0f};  ///< atlas uv at `min`'s corner (left, bottom of the glyph)
  glm::vec2 uvMax{0.0f};  ///< atlas uv at `max`'s corner (right, top of the glyph)
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  /// With an outline asked for: each glyph grown by the outline's width, to draw under `quads`.
  std::vector<GlyphQuad> outlineQuads;
  glm::vec2 size{0.0f};  ///< width and height of the block, pixels (height = lines * line height)
  int lines = 0;
  bool replaced = false;  ///< some character had no glyph and was drawn as the replacement
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Lays out UTF-8 text `pixelSize` pixels high (the font's line height), breaking lines at '\n'
  /// and, when `maxWidth` > 0, between words to stay within it (a word longer than a line is broken
  /// anywhere). Lines are aligned within the block's width. Invalid UTF-8 is drawn as replacements.
  /// `outline` > 0 also lays out each glyph's outline, a ring that many pixels wide.
  TextLayout Layout(const std::string& utf8, float pixelSize, TextAlign align = TextAlign::Left, float maxWidth = 0.0f,
                    bool bold = false, float outline = 0.0f);
  /// Width in pixels of one line of text.
  float Measure(const std::string& utf8, float pixelSize, bool bold = false);
  /// True when some font has a glyph for `codepoint`.
  bool CanDraw(char32_t codepoint);

  /// The glyph atlas: white RGB, coverage in alpha. Its pixels change as glyphs are added.
  std::shared_ptr<const Image> atlas() const;
  uint64_t atlasVersion() const;
  /// The fonts found on this machine (file paths), regular first; empty when none (then every
  /// character is a replacement box, and a warning was logged once).
  std::vector<std::string> fontFiles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
