#pragma once
// The drawing kit procedural texture recipes are written with: the canvas a recipe paints (colour,
// alpha and a height field for the normal map), the shaping helpers (smooth steps, soft-edged
// bands and lines, signed distances to stars and triangles) and scattered strokes for blades and
// leaves. Everything is inline and a pure function of its arguments, so a recipe makes the same
// bytes on every machine and run; see TextureLibrary for how recipes are registered by name.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/TextureNoise.h"

namespace engine::texture_canvas {

using glm::vec2;
using glm::vec3;

using engine::kPi;
inline constexpr float kTau = engine::kTwoPi;

// The canvas every recipe paints: colour, alpha and a height field for the normal map, one value
// per pixel. Recipes work in texture coordinates: u runs 0..1 left to right, v 0..1 from the bottom
// row to the top row (row 0 of the image is v near 1), sampled at pixel centres so that the first
// and last columns sit symmetrically about the wrap.

struct Texel {
  vec3 colour{1.0f};
  float height = 0.0f;
  float alpha = 1.0f;
};

struct Canvas {
  explicit Canvas(int n)
      : size(n),
        aa(1.0f / static_cast<float>(n)),
        colour(static_cast<size_t>(n) * static_cast<size_t>(n)),
        height(colour.size()),
        alpha(colour.size()) {}
  int size;
  float aa;  // one pixel in texture units, the width of an anti-aliased edge
  std::vector<vec3> colour;
  std::vector<float> height;
  std::vector<float> alpha;
};

template <class Paint>
void Fill(Canvas& c, Paint&& paint) {
  const float inv = 1.0f / static_cast<float>(c.size);
  size_t k = 0;
  for (int y = 0; y < c.size; ++y) {
    const float v = 1.0f - (static_cast<float>(y) + 0.5f) * inv;
    for (int x = 0; x < c.size; ++x, ++k) {
      const float u = (static_cast<float>(x) + 0.5f) * inv;
      const Texel t = paint(u, v);
      c.colour[k] = t.colour;
      c.height[k] = t.height;
      c.alpha[k] = t.alpha;
    }
  }
}

// Small shaping helpers.

inline float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }
inline float Frac(float x) { return x - std::floor(x); }
// The signed distance on a loop of length 1, -0.5..0.5: how far `d` is from the nearest whole number.
inline float Wrap05(float d) { return d - std::round(d); }
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
inline vec3 Mix(const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline vec3 Hex(uint32_t rgb) {
  return vec3(static_cast<float>((rgb >> 16) & 255u), static_cast<float>((rgb >> 8) & 255u),
              static_cast<float>(rgb & 255u)) /
         255.0f;
}
// How much of a pixel a shape covers from its signed distance (negative inside), `aa` a pixel wide.
inline float Cover(float sd, float aa) { return Clamp01(0.5f - sd / aa); }
// How much of a pixel a line of half width `half` covers at distance `dist` from its middle.
inline float Line(float dist, float half, float aa) { return Cover(dist - half, aa); }
// A band of `lo..hi` along one coordinate, soft over one pixel.
inline float Band(float x, float lo, float hi, float aa) { return Cover(std::fabs(x - (lo + hi) * 0.5f) - (hi - lo) * 0.5f, aa); }
inline vec2 Rotate(const vec2& p, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}
// Cell index wrapped into 0..n-1.
inline int WrapIndex(int i, int n) {
  const int m = i % n;
  return m < 0 ? m + n : m;
}

// Signed distance to a five-pointed star pointing up (+y), outer radius r, inner at rf * r.
inline float Star5(vec2 p, float r, float rf) {
  const vec2 k1(0.809016994f, -0.587785252f);
  const vec2 k2(-k1.x, k1.y);
  p.x = std::fabs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::fabs(p.x);
  p.y -= r;
  const vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0f, 1.0f);
  const float h = std::min(r, std::max(0.0f, glm::dot(p, ba) / glm::dot(ba, ba)));
  const float s = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (s < 0.0f ? -1.0f : 1.0f);
}

// Signed distance to an equilateral triangle of circumradius-ish size r, pointing up.
inline float Triangle(vec2 p, float r) {
  const float k = 1.7320508f;
  p.x = std::fabs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0f) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0f;
  p.x -= std::min(0.0f, std::max(-2.0f * r, p.x));
  return -glm::length(p) * (p.y < 0.0f ? -1.0f : 1.0f);
}

// Scattered strokes (grass blades, leaves): a few per cell of a grid that wraps, each with a place,
// a direction and a depth; a pixel shows the uppermost stroke whose shape covers it. Made once per
// texture so the pixel loop only reads them.

struct Stroke {
  float x, y;        // position in cells
  float dirX, dirY;  // unit direction
  float z;           // depth order, 0 (under) .. 1 (on top)
  uint32_t hash;     // for colour and size
};

struct StrokeField {
  int cells;
  int perCell;
  std::vector<Stroke> strokes;  // perCell for each cell, cell-major
};

inline StrokeField Scatter(int cells, int perCell, uint32_t seed) {
  StrokeField f{cells, perCell, {}};
  f.strokes.reserve(static_cast<size_t>(cells) * static_cast<size_t>(cells) * static_cast<size_t>(perCell));
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      for (int k = 0; k < perCell; ++k) {
        const uint32_t h = texture_noise::Hash(i * perCell + k, j, seed);
        const float angle = texture_noise::Hash01(i * perCell + k, j, seed + 1u) * kTau;
        f.strokes.push_back(Stroke{static_cast<float>(i) + static_cast<float>(h & 1023u) / 1023.0f,
                                   static_cast<float>(j) + static_cast<float>((h >> 10) & 1023u) / 1023.0f,
                                   std::cos(angle), std::sin(angle), static_cast<float>(h >> 20) / 4095.0f, h});
      }
    }
  }
  return f;
}

struct StrokeHit {
  bool found = false;
  float along = 0.0f;   // along the stroke from its position, in cells
  float across = 0.0f;  // signed, across the stroke, in cells
  const Stroke* stroke = nullptr;
};

// The uppermost stroke within a cell of (x, y) (in cells) for which covers(along, across) holds.
template <class Covers>
inline StrokeHit TopStroke(const StrokeField& f, float x, float y, Covers&& covers) {
  StrokeHit hit;
  float bestZ = -1.0f;
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  for (int dj = -1; dj <= 1; ++dj) {
    for (int di = -1; di <= 1; ++di) {
      const int cx = ix + di;
      const int cy = iy + dj;
      const int wx = WrapIndex(cx, f.cells);
      const int wy = WrapIndex(cy, f.cells);
      // The stroke is stored at its wrapped cell: move it next to this pixel.
      const float shiftX = static_cast<float>(cx - wx);
      const float shiftY = static_cast<float>(cy - wy);
      const Stroke* s = &f.strokes[(static_cast<size_t>(wy) * static_cast<size_t>(f.cells) + static_cast<size_t>(wx)) *
                                   static_cast<size_t>(f.perCell)];
      for (int k = 0; k < f.perCell; ++k, ++s) {
        if (s->z <= bestZ) continue;
        const float px = x - (s->x + shiftX);
        const float py = y - (s->y + shiftY);
        const float along = px * s->dirX + py * s->dirY;
        const float across = py * s->dirX - px * s->dirY;
        if (!covers(along, across)) continue;
        bestZ = s->z;
        hit = StrokeHit{true, along, across, s};
      }
    }
  }
  return hit;
}

}  // namespace engine::texture_canvas
