#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiRoot.h"

namespace engine {

void Label::SetText(std::string utf8) {
  text_ = std::move(utf8);
  key.clear();
}

const std::string& Label::text() const {
  if (key.empty()) return text_;
  Localization& loc = engine().localization();
  if (!keyLooked_ || key != localizedKey_ || loc.language() != localizedLanguage_) {
    localizedKey_ = key;
    localizedLanguage_ = loc.language();
    localized_ = loc.Get(key);
    keyLooked_ = true;
  }
  return localized_;
}

TextAlign Label::Align() {
  if (alignment == "center" || alignment == "centre") return TextAlign::Center;
  if (alignment == "left") return TextAlign::Left;
  if (alignment == "right") return TextAlign::Right;
  if (!alignmentWarned_) {
    alignmentWarned_ = true;
    Log::Warning("Label '" + gameObject().name() + "': alignment '" + alignment +
                 "' is not left, center or right; centred");
  }
  return TextAlign::Center;
}

float Label::PixelScale() {
  if (UiRoot* r = root()) return r->screenPixelsPerUnit() / UiRoot::kPixelsPerUnit;
  const Screen& s = engine().screen();
  return (s.height > 0 ? static_cast<float>(s.height) : 960.0f) / UiRoot::kVirtualHeight;
}

const TextLayout& Label::layout() {
  FontLibrary& fonts = engine().fonts();
  const float k = PixelScale();
  LayoutKey want;
  want.text = text();
  want.pixelSize = fontSize * k;
  want.maxWidth = maxWidth > 0.0f ? maxWidth * k : 0.0f;
  want.align = Align();
  want.bold = bold;
  want.outline = outline && outlineWidth > 0.0f ? outlineWidth * k : 0.0f;
  want.atlasVersion = fonts.atlasVersion();
  if (want == laidOut_ && layoutCount_ > 0) return layout_;
  if (want.text.empty() || !(want.pixelSize > 0.0f)) layout_ = TextLayout{};
  else layout_ = fonts.Layout(want.text, want.pixelSize, want.align, want.maxWidth, want.bold, want.outline);
  // Laying out may have added glyphs to the atlas: the version after it is the one the layout fits.
  want.atlasVersion = fonts.atlasVersion();
  laidOut_ = std::move(want);
  ++layoutCount_;
  return layout_;
}

glm::vec2 Label::ContentSize() { return layout().size / PixelScale(); }

glm::vec2 Label::ContentPivot() {
  switch (Align()) {
    case TextAlign::Left: return {0.0f, pivot.y};
    case TextAlign::Right: return {1.0f, pivot.y};
    default: return {0.5f, pivot.y};
  }
}

void Label::Draw(UiSink& out) {
  const TextLayout& l = layout();
  if (l.quads.empty()) return;
  const float k = PixelScale();
  const float unitsPerPixel = 1.0f / (k * UiRoot::kPixelsPerUnit);  // screen pixel of the layout -> local units
  glm::vec4 rect = LocalRect();
  const glm::mat4 m = transform().localToWorldMatrix();
  glm::vec3 origin = glm::vec3(m * glm::vec4(rect.x, rect.w, 0.0f, 1.0f));

  // An upright, unscaled label starts on a whole screen pixel: glyphs drawn between pixels blur.
  if (Camera* cam = uiCamera()) {
    glm::vec3 s = transform().lossyScale();
    glm::quat q = transform().rotation();
    if (std::fabs(s.x - 1.0f) < 1e-4f && std::fabs(s.y - 1.0f) < 1e-4f && std::fabs(std::fabs(q.w) - 1.0f) < 1e-6f) {
      glm::vec3 screen = cam->WorldToScreenPoint(origin);
      UiRoot* r = root();
      float perUnit = r ? r->screenPixelsPerUnit() : 1.0f;
      origin.x += (std::round(screen.x) - screen.x) / perUnit;
      origin.y += (std::round(screen.y) - screen.y) / perUnit;
    }
  }

  DrawKey want{m, color, outlineColor, shadowColor, glm::vec2(origin), shadowOffset, outlineWidth, outline, shadow,
               layoutCount_};
  FontLibrary& fonts = engine().fonts();
  if (!(want == drawn_)) {
    drawn_ = want;
    vertices_.clear();
    const glm::vec3 ax = glm::vec3(m[0]) * unitsPerPixel, ay = glm::vec3(m[1]) * unitsPerPixel;
    auto pass = [&](const std::vector<GlyphQuad>& quads, glm::vec2 offset, const glm::vec4& c) {
      for (const GlyphQuad& g : quads) {
        glm::vec2 lo = g.min + offset, hi = g.max + offset;
        ColorVertex a{origin + ax * lo.x + ay * lo.y, g.uvMin, c};
        ColorVertex b{origin + ax * hi.x + ay * lo.y, {g.uvMax.x, g.uvMin.y}, c};
        ColorVertex cc{origin + ax * hi.x + ay * hi.y, g.uvMax, c};
        ColorVertex d{origin + ax * lo.x + ay * hi.y, {g.uvMin.x, g.uvMax.y}, c};
        vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
      }
    };
    if (shadow) pass(l.quads, shadowOffset * k, glm::vec4(glm::vec3(shadowColor), shadowColor.w * color.w));
    // The outline is each glyph grown by the outline's width in the atlas: one pass under the text.
    pass(l.outlineQuads, {0.0f, 0.0f}, glm::vec4(glm::vec3(outlineColor), outlineColor.w * color.w));
    pass(l.quads, {0.0f, 0.0f}, color);
  }
  out.Add(fonts.atlas(), fonts.atlasVersion(), vertices_);
}

}  // namespace engine
