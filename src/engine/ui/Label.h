#pragma once
// A line or block of text: the engine's fonts laid out at the screen's real pixel size (so glyphs
// are sharp on any screen) and placed in virtual pixels. The label is its text's block: centred on
// the object's position, or starting (left) or ending (right) there, per `alignment`.
//
// Labels are cheap per frame: the layout is made again only when what it depends on changes (the
// text, its size or options, the screen's height, the glyph atlas), and the triangles only when the
// label moves or changes colour as well.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/Widget.h"

namespace engine {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

class Label : public Widget {
 public:
  /// A localisation key: when set, the label shows the text of the key in the current language
  /// (looked up again when the language changes) instead of the text set.
  std::string key;
  float fontSize = 40.0f;            ///< line height, virtual pixels
  std::string alignment = "center";  ///< "left", "center" or "right"
  float maxWidth = 0.0f;             ///< virtual pixels to wrap within; 0 never wraps
  bool bold = false;
  /// An outline around every glyph, for legibility over the 3D view.
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< sRGB with alpha (times the label's alpha)
  float outlineWidth = 2.0f;                       ///< virtual pixels
  /// A drop shadow under the glyphs.
  bool shadow = false;
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};  ///< sRGB with alpha (times the label's alpha)
  glm::vec2 shadowOffset{3.0f, -3.0f};            ///< virtual pixels, y up

  /// Shows `utf8` (UTF-8, '\n' breaks lines) and forgets a localisation key, which code-set text
  /// replaces. Scene data sets it as the field "text".
  void SetText(std::string utf8);
  /// The text shown: the one set, or the key's text in the current language.
  const std::string& text() const;

  /// The text block's size in virtual pixels ((0, 0) for no text).
  glm::vec2 ContentSize() override;
  /// The horizontal pivot follows the alignment (left 0, centre 0.5, right 1); the vertical is `pivot.y`.
  glm::vec2 ContentPivot() override;
  /// The layout in use, glyph rectangles in screen pixels (made now when out of date).
  const TextLayout& layout();
  /// Times the layout was made (for tests: a label that does not change is not laid out again).
  int layoutCount() const { return layoutCount_; }

 protected:
  void Draw(UiSink& out) override;

 private:
  struct LayoutKey {
    std::string text;
    float pixelSize = 0, maxWidth = 0, outline = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    uint64_t atlasVersion = 0;
    bool operator==(const LayoutKey&) const = default;
  };
  struct DrawKey {
    glm::mat4 matrix{0.0f};
    glm::vec4 color{0.0f}, outlineColor{0.0f}, shadowColor{0.0f};
    glm::vec2 origin{0.0f}, shadowOffset{0.0f};
    float outlineWidth = 0;
    bool outline = false, shadow = false;
    int layout = -1;
    bool operator==(const DrawKey&) const = default;
  };
  TextAlign Align();
  /// Screen pixels per virtual pixel (0.75 on a 960-pixel-high screen).
  float PixelScale();

  friend void RegisterUiComponents(ComponentRegistry& registry);  // the "text" field

  std::string text_;
  LayoutKey laidOut_;
  TextLayout layout_;
  int layoutCount_ = 0;
  // The key's text, looked up again when the key or the language changes.
  mutable std::string localizedKey_, localizedLanguage_, localized_;
  mutable bool keyLooked_ = false;
  bool alignmentWarned_ = false;
  DrawKey drawn_;
  std::vector<ColorVertex> vertices_;
};

}  // namespace engine
