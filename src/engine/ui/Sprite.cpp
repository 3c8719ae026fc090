#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

constexpr float kPressedShade = 0.8f;   // a pressed widget's colour, times its own
constexpr float kDisabledAlpha = 0.5f;  // a widget that is not interactable, times its alpha
// An icon this many screen pixels across or more is drawn as the covered cells of a grid of
// kIconCells x kIconCells; smaller ones as one quad, where clear corners cost less than triangles.
constexpr float kIconCellsFrom = 256.0f;
constexpr int kIconCells = 8;

// The outline of a rounded rectangle moved `inset` units inwards (outwards when negative): the
// corners keep their centres, so their radius shrinks by the inset. Counter-clockwise from the
// upper right corner, `segments` + 1 points a corner (one point for square corners), so outlines
// of the same rectangle at different insets pair up point for point. `centres` (when given) gets the
// corners' centres.
void Outline(std::vector<glm::vec2>& out, const glm::vec4& rect, float radius, float inset, int segments,
             glm::vec2* centres = nullptr) {
  out.clear();
  const float halfW = 0.5f * (rect.z - rect.x), halfH = 0.5f * (rect.w - rect.y);
  inset = std::min(inset, std::min(halfW, halfH));  // never turned inside out
  const float x0 = rect.x + inset, y0 = rect.y + inset, x1 = rect.z - inset, y1 = rect.w - inset;
  if (segments == 0) {
    out.insert(out.end(), {{x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}});
    return;
  }
  float r = std::max(radius - inset, 0.0f);
  r = std::min(r, 0.5f * std::min(x1 - x0, y1 - y0));
  const glm::vec2 at[4] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
  for (int c = 0; c < 4; ++c) {
    if (centres) centres[c] = at[c];
    for (int k = 0; k <= segments; ++k) {
      float a = (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(segments)) * (0.5f * kPi);
      out.push_back(at[c] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
}

struct Painter {
  glm::vec4 rect;  // for texture coordinates
  glm::mat4 m;

  ColorVertex Vertex(glm::vec2 p, const glm::vec4& color) const {
    ColorVertex v;
    v.position = glm::vec3(m[3]) + glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y;
    v.uv = {(p.x - rect.x) / (rect.z - rect.x), (rect.w - p.y) / (rect.w - rect.y)};  // (0, 0) top left
    v.color = color;
    return v;
  }
  void Fill(std::vector<ColorVertex>& out, const std::vector<glm::vec2>& poly, const glm::vec4& color) const {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      out.push_back(Vertex(poly[0], color));
      out.push_back(Vertex(poly[i], color));
      out.push_back(Vertex(poly[i + 1], color));
    }
  }
  // The inside of a rounded outline (segments > 0) in compact pieces: the rectangle between the
  // corners' centres, one between it and each side, and a small fan in each corner. A fan over the
  // whole shape would be fewer triangles, but long slivers cost a rasteriser more than their area.
  void FillRounded(std::vector<ColorVertex>& out, const std::vector<glm::vec2>& poly, const glm::vec2* centres,
                   int segments, const glm::vec4& color) const {
    const size_t perCorner = static_cast<size_t>(segments) + 1;
    auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
      ColorVertex va = Vertex(a, color), vb = Vertex(b, color), vc = Vertex(c, color), vd = Vertex(d, color);
      out.insert(out.end(), {va, vb, vc, va, vc, vd});
    };
    quad(centres[2], centres[3], centres[0], centres[1]);
    for (size_t c = 0; c < 4; ++c) {
      size_t next = (c + 1) % 4;
      // From this corner's last point to the next corner's first: the side between them.
      quad(centres[c], poly[c * perCorner + perCorner - 1], poly[next * perCorner], centres[next]);
      for (size_t k = 0; k + 1 < perCorner; ++k) {
        out.push_back(Vertex(centres[c], color));
        out.push_back(Vertex(poly[c * perCorner + k], color));
        out.push_back(Vertex(poly[c * perCorner + k + 1], color));
      }
    }
  }
  // The band between two outlines of the same point count, each with its colour.
  void Band(std::vector<ColorVertex>& out, const std::vector<glm::vec2>& inner, const glm::vec4& innerColor,
            const std::vector<glm::vec2>& outer, const glm::vec4& outerColor) const {
    const size_t n = inner.size();
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      ColorVertex a = Vertex(inner[i], innerColor), b = Vertex(inner[j], innerColor);
      ColorVertex c = Vertex(outer[j], outerColor), d = Vertex(outer[i], outerColor);
      out.insert(out.end(), {a, b, c, a, c, d});
    }
  }
};

}  // namespace

std::shared_ptr<const Image> Sprite::TextureImage() {
  if (texture.empty()) return nullptr;
  if (texture != textureName_) {
    textureName_ = texture;
    textureImage_.reset();
    drawnValid_ = false;
    if (std::shared_ptr<const TextureSet> set = engine().textures().Get(texture))
      textureImage_ = std::shared_ptr<const Image>(set, &set->albedo);  // shares the set's life
    else
      Log::Warning("Sprite '" + gameObject().name() + "': no texture called '" + texture + "'");
  }
  return textureImage_;
}

std::shared_ptr<const Image> Sprite::IconImage() {
  if (icon != iconName_) {
    iconName_ = icon;
    iconImage_.reset();
    drawnValid_ = false;
    if (UiRoot* r = root()) iconImage_ = r->Icon(icon);
    else if (engine().icons().Knows(icon)) iconImage_ = std::make_shared<const Image>(engine().icons().Draw(icon));
    if (!iconImage_) Log::Warning("Sprite '" + gameObject().name() + "': no icon called '" + icon + "'");
    iconCells_ = iconImage_ ? CoveredCells(*iconImage_, kIconCells) : std::vector<glm::ivec2>{};
  }
  return iconImage_;
}

void Sprite::FillPolygon(const glm::vec4& rect, const glm::mat4& m, float pixel, const glm::vec4& color) {
  Painter paint{rect, m};
  fill_.clear();
  // The icon's square stretched over the rectangle; half a screen pixel either side of the edge fades.
  auto place = [&](glm::vec2 q) {
    return glm::vec2(rect.x + (q.x + 1.0f) * 0.5f * (rect.z - rect.x), rect.y + (q.y + 1.0f) * 0.5f * (rect.w - rect.y));
  };
  const glm::vec2 c = place(polygonCentre_);
  std::vector<glm::vec2>& inner = outlines_[0];
  std::vector<glm::vec2>& outer = outlines_[1];
  inner.clear();
  outer.clear();
  for (glm::vec2 q : polygon_) {
    const glm::vec2 p = place(q), d = p - c;
    const float len = std::max(glm::length(d), pixel);
    inner.push_back(c + d * (1.0f - 0.5f * pixel / len));
    outer.push_back(c + d * (1.0f + 0.5f * pixel / len));
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    fill_.push_back(paint.Vertex(c, color));
    fill_.push_back(paint.Vertex(inner[i], color));
    fill_.push_back(paint.Vertex(inner[(i + 1) % inner.size()], color));
  }
  paint.Band(fill_, inner, color, outer, glm::vec4(glm::vec3(color), 0.0f));
}

void Sprite::FillIcon(const glm::vec4& rect, const glm::mat4& m, float pixel, const glm::vec4& color) {
  Painter paint{rect, m};
  fill_.clear();
  const bool whole = iconCells_.size() == static_cast<size_t>(kIconCells * kIconCells);
  if (whole || std::min(rect.z - rect.x, rect.w - rect.y) < kIconCellsFrom * pixel) {
    std::vector<glm::vec2>& quad = outlines_[0];
    Outline(quad, rect, 0.0f, 0.0f, 0);
    paint.Fill(fill_, quad, color);
    return;
  }
  // Grid corners are made once each, so neighbouring cells share exact edges: no seams, no pixel twice.
  std::vector<glm::vec2>& corners = outlines_[1];
  corners.clear();
  const int n = kIconCells;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(n), fy = static_cast<float>(j) / static_cast<float>(n);
      corners.push_back({rect.x + (rect.z - rect.x) * fx, rect.w - (rect.w - rect.y) * fy});  // rows from the top
    }
  auto at = [&](int i, int j) { return paint.Vertex(corners[static_cast<size_t>(j * (n + 1) + i)], color); };
  for (glm::ivec2 c : iconCells_) {
    ColorVertex a = at(c.x, c.y + 1), b = at(c.x + 1, c.y + 1), cc = at(c.x + 1, c.y), d = at(c.x, c.y);
    fill_.insert(fill_.end(), {a, b, cc, a, cc, d});
  }
}

void Sprite::Draw(UiSink& out) {
  lastTriangles_ = 0;
  glm::vec4 rect = LocalRect();
  if (rect.z - rect.x <= 0.0f || rect.w - rect.y <= 0.0f) return;

  glm::vec4 fillColor = BaseColor(), edgeColor = borderColor;
  if (ShowsPress()) {
    if (!interactable) {
      fillColor.w *= kDisabledAlpha;
      edgeColor.w *= kDisabledAlpha;
    } else if (pressed()) {
      fillColor = glm::vec4(glm::vec3(fillColor) * kPressedShade, fillColor.w);
      edgeColor = glm::vec4(glm::vec3(edgeColor) * kPressedShade, edgeColor.w);
    }
  }
  const glm::mat4 m = transform().localToWorldMatrix();
  // Half a screen pixel either side of every edge fades, which is the whole anti-aliasing.
  const float pixel = LocalPixel();

  if (!icon.empty()) {
    if (icon != polygonName_) {  // looked up when the icon changes, not every frame
      polygonName_ = icon;
      polygonIcon_ = engine().icons().Polygon(icon, polygon_, polygonCentre_);
    }
    const bool polygon = polygonIcon_;
    std::shared_ptr<const Image> img = polygon ? nullptr : IconImage();
    if (!polygon && !img) return;
    // Radius -1 marks an icon image, -2 a polygon icon.
    const DrawKey key{m, rect, fillColor, glm::vec4(0.0f), pixel, polygon ? -2.0f : -1.0f, -1.0f, img.get()};
    if (!drawnValid_ || !(key == drawn_)) {
      if (polygon) FillPolygon(rect, m, pixel, fillColor);
      else FillIcon(rect, m, pixel, fillColor);
      drawn_ = key;
      drawnValid_ = true;
    }
    out.Add(img, img ? 1 : 0, fill_);
    lastTriangles_ = fill_.size() / 3;
    return;
  }

  const float half = 0.5f * std::min(rect.z - rect.x, rect.w - rect.y);
  const float radius = std::clamp(cornerRadius / UiRoot::kPixelsPerUnit, 0.0f, half);
  const float border = std::clamp(borderWidth / UiRoot::kPixelsPerUnit, 0.0f, half);
  const int segments = radius <= 0.0f ? 0 : std::clamp(static_cast<int>(std::ceil(radius / pixel / 5.0f)), 2, 6);
  if (fillColor.w <= 0.0f && (border <= 0.0f || edgeColor.w <= 0.0f)) return;  // an invisible hit area
  std::shared_ptr<const Image> img = TextureImage();
  const DrawKey key{m, rect, fillColor, edgeColor, pixel, radius, border, img.get()};
  if (!drawnValid_ || !(key == drawn_)) {
    FillShape(key, segments, img != nullptr);
    drawn_ = key;
    drawnValid_ = true;
  }
  // A textured sprite's fill reads its image and its frame does not; a plain one is one batch.
  out.Add(img, img ? 1 : 0, fill_);
  if (img) out.Add(nullptr, 0, frame_);
  lastTriangles_ = (fill_.size() + (img ? frame_.size() : 0)) / 3;
}

void Sprite::FillShape(const DrawKey& k, int segments, bool textured) {
  const glm::vec4& rect = k.rect;
  const float pixel = k.pixel, radius = k.radius, border = k.border;
  const glm::vec4 &fillColor = k.fill, &edgeColor = k.edge;
  Painter paint{rect, k.matrix};
  fill_.clear();
  frame_.clear();
  const glm::vec4 clear = [](glm::vec4 c) { return glm::vec4(glm::vec3(c), 0.0f); }(border > 0.0f ? edgeColor : fillColor);

  std::vector<glm::vec2>& outer = outlines_[0];
  std::vector<glm::vec2>& fill = outlines_[1];
  glm::vec2 centres[4];
  Outline(outer, rect, radius, -0.5f * pixel, segments);
  if (border > 0.0f) {
    const float b = std::max(border, pixel);
    std::vector<glm::vec2>& rim = outlines_[2];
    std::vector<glm::vec2>& edge = outlines_[3];
    Outline(rim, rect, radius, 0.5f * pixel, segments);
    Outline(edge, rect, radius, b - 0.5f * pixel, segments);
    Outline(fill, rect, radius, b + 0.5f * pixel, segments, centres);
    paint.Band(frame_, rim, edgeColor, outer, clear);
    paint.Band(frame_, edge, edgeColor, rim, edgeColor);
    glm::vec4 inside = fillColor.w > 0.0f ? fillColor : glm::vec4(glm::vec3(edgeColor), 0.0f);
    paint.Band(frame_, fill, inside, edge, edgeColor);
  } else {
    Outline(fill, rect, radius, 0.5f * pixel, segments, centres);
    // Without a border the rim is the fill fading out, texture and all.
    paint.Band(textured ? fill_ : frame_, fill, fillColor, outer, clear);
  }
  if (fillColor.w > 0.0f) {
    if (segments > 0) paint.FillRounded(fill_, fill, centres, segments, fillColor);
    else paint.Fill(fill_, fill, fillColor);
  }
  if (!textured) {  // one batch: the frame goes after the fill
    fill_.insert(fill_.end(), frame_.begin(), frame_.end());
    frame_.clear();
  }
}

}  // namespace engine
