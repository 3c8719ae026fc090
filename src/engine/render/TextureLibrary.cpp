#include "engine/render/TextureLibrary.h"

#include <atomic>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/TextureNoise.h"

namespace engine {
namespace {

namespace tn = texture_noise;
using glm::vec2;
using glm::vec3;

constexpr float kTau = engine::kTwoPi;
using engine::kPi;
// Beyond this a texture would cost hundreds of megabytes; such a request is a mistake, not a wish.
constexpr int kMaxSize = 4096;

// ---------------------------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------------------------
// Small shaping helpers.

float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }
float Frac(float x) { return x - std::floor(x); }
// The signed distance on a loop of length 1, -0.5..0.5: how far `d` is from the nearest whole number.
float Wrap05(float d) { return d - std::round(d); }
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
vec3 Mix(const vec3& a, const vec3& b, float t) { return a + (b - a) * t; }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
vec3 Hex(uint32_t rgb) {
  return vec3(static_cast<float>((rgb >> 16) & 255u), static_cast<float>((rgb >> 8) & 255u),
              static_cast<float>(rgb & 255u)) /
         255.0f;
}
// How much of a pixel a shape covers from its signed distance (negative inside), `aa` a pixel wide.
float Cover(float sd, float aa) { return Clamp01(0.5f - sd / aa); }
// How much of a pixel a line of half width `half` covers at distance `dist` from its middle.
float Line(float dist, float half, float aa) { return Cover(dist - half, aa); }
// A band of `lo..hi` along one coordinate, soft over one pixel.
float Band(float x, float lo, float hi, float aa) { return Cover(std::fabs(x - (lo + hi) * 0.5f) - (hi - lo) * 0.5f, aa); }
vec2 Rotate(const vec2& p, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}
// Cell index wrapped into 0..n-1.
int WrapIndex(int i, int n) {
  const int m = i % n;
  return m < 0 ? m + n : m;
}

// Signed distance to a five-pointed star pointing up (+y), outer radius r, inner at rf * r.
float Star5(vec2 p, float r, float rf) {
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
float Triangle(vec2 p, float r) {
  const float k = 1.7320508f;
  p.x = std::fabs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0f) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0f;
  p.x -= std::min(0.0f, std::max(-2.0f * r, p.x));
  return -glm::length(p) * (p.y < 0.0f ? -1.0f : 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Alley materials.

void BrownMarble(Canvas& c, uint32_t seed) {
  const uint32_t sWarp = tn::SubSeed(seed, 1), sVein = tn::SubSeed(seed, 2), sCloud = tn::SubSeed(seed, 3),
                 sFine = tn::SubSeed(seed, 4), sMask = tn::SubSeed(seed, 5);
  const vec3 dark = Hex(0x3a2316), mid = Hex(0x6a4329), warm = Hex(0x8e603c), cream = Hex(0xe6d4b4),
             glow = Hex(0xa07b58);
  Fill(c, [&](float u, float v) {
    const float wx = tn::Fbm(u, v, 3, 3, 4, sWarp);
    const float wy = tn::Fbm(u, v, 3, 3, 4, sWarp + 5u);
    const float cloud = tn::Fbm(u + 0.1f * wy, v + 0.1f * wx, 4, 4, 5, sCloud);
    // Veins run along the zero lines of warped noise: closed, branching-looking webs, each line
    // swelling and thinning along its length.
    const float n1 = tn::Fbm(u + 0.12f * wx, v + 0.12f * wy, 3, 3, 2, sVein, 0.35f);
    const float n2 = tn::Fbm(u + 0.06f * wy, v - 0.06f * wx, 7, 7, 2, sFine, 0.4f);
    const float mask = Smooth(-0.2f, 0.3f, tn::Noise(u * 4.0f, v * 4.0f, 4, 4, sMask));
    const float width = 0.012f + 0.03f * Smooth(-0.3f, 0.5f, tn::Noise(u * 6.0f, v * 6.0f, 6, 6, sMask + 1u));
    const float vein = 1.0f - Smooth(width * 0.4f, width, std::fabs(n1));
    const float halo = 1.0f - Smooth(0.0f, 0.15f, std::fabs(n1));
    const float fine = (1.0f - Smooth(0.004f, 0.014f, std::fabs(n2))) * mask;
    vec3 col = Mix(dark, mid, Smooth(-0.35f, 0.35f, cloud));
    col = Mix(col, warm, Smooth(0.1f, 0.5f, cloud + 0.3f * wx) * 0.5f);
    col = Mix(col, glow, halo * 0.4f);
    col = Mix(col, cream, std::max(vein * 0.9f, fine * 0.7f));
    return Texel{col, 0.2f * cloud - 0.5f * vein - 0.3f * fine};
  });
}

// Polished metal brushed along u: long faint streaks and a slow sheen across the sheet.
void BrushedMetal(Canvas& c, uint32_t seed, const vec3& base, const vec3& light, float streaks, float sheen) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  Fill(c, [&](float u, float v) {
    const float streak = 0.6f * tn::Noise(u * 3.0f, v * 96.0f, 3, 96, s1) + 0.4f * tn::Noise(u * 6.0f, v * 256.0f, 6, 256, s2);
    const float broad = tn::Fbm(u, v, 2, 2, 4, s3);
    vec3 col = Mix(base, light, Clamp01(0.5f + broad * sheen * 2.0f));
    col *= 1.0f + streaks * streak;
    return Texel{col, streak};
  });
}

void GlossOrangeMetal(Canvas& c, uint32_t seed) { BrushedMetal(c, seed, Hex(0xd4601a), Hex(0xf49a3c), 0.09f, 0.55f); }
void GlossYellowMetal(Canvas& c, uint32_t seed) { BrushedMetal(c, seed, Hex(0xe0b01c), Hex(0xfbd96a), 0.04f, 0.45f); }

// Maple lane boards running along v: each board its own tone and grain, thin dark seams between.
void WoodPlank(Canvas& c, uint32_t seed) {
  constexpr int kBoards = 8;
  const uint32_t sBoard = tn::SubSeed(seed, 1), sSpeck = tn::SubSeed(seed, 2);
  const vec3 pale = Hex(0xebc48e), honey = Hex(0xdfac70), amber = Hex(0xcf985c), seamCol = Hex(0x5e3d22);
  Fill(c, [&](float u, float v) {
    const float bx = Frac(u + 0.5f / kBoards) * kBoards;  // a board, not a seam, on the wrap
    const int b = std::min(kBoards - 1, static_cast<int>(bx));
    const float fx = bx - static_cast<float>(b);
    const uint32_t sb = tn::SubSeed(sBoard, static_cast<uint32_t>(b));
    const float tone = tn::Hash01(b, 0, sBoard);
    vec3 col = Mix(honey, pale, tone);
    if (tn::Hash01(b, 1, sBoard) < 0.3f) col = Mix(col, amber, 0.55f);
    const float warp = tn::Noise(u * kBoards * 2.0f, v * 3.0f, kBoards * 2, 3, sb);
    const float g = tn::Noise(u * kBoards * 14.0f + warp * 1.2f, v * 1.0f, kBoards * 14, 1, sb + 1u);
    const float lines = Smooth(0.6f, 0.95f, 1.0f - std::fabs(g));
    const float fine = tn::Noise(u * kBoards * 40.0f + warp * 4.0f, v * 6.0f, kBoards * 40, 6, sb + 2u);
    const float along = tn::Fbm(u, v, kBoards, 2, 3, sb + 3u);
    const float speck = tn::Noise(u * 192.0f, v * 192.0f, 192, 192, sSpeck);
    col *= 1.0f - 0.18f * lines + 0.05f * fine + 0.08f * along + 0.02f * speck;
    const float du = std::min(fx, 1.0f - fx) / kBoards;
    const float seam = Line(du, 0.0018f, c.aa);
    const float joint = tn::Hash01(b, 5, sBoard) < 0.35f ? Line(std::fabs(Wrap05(v - tn::Hash01(b, 2, sBoard))), 0.0015f, c.aa) * 0.85f : 0.0f;
    col *= 1.0f - 0.1f * (1.0f - Smooth(0.0f, 0.012f, du));
    col = Mix(col, seamCol, std::max(seam, joint));
    return Texel{col, 0.15f * lines - 0.05f * fine - std::max(seam, joint)};
  });
}

// A damask-like wallpaper: cream flowers with gold hearts and sage leaves on burgundy, each
// column of motifs dropped half a step from its neighbours.
void FloralDesign(Canvas& c, uint32_t seed) {
  constexpr int kRepeat = 4;
  const uint32_t sCloth = tn::SubSeed(seed, 1), sWeave = tn::SubSeed(seed, 2);
  const vec3 ground = Hex(0x5c1521), groundLight = Hex(0x74212d), petal = Hex(0xead9b4), petalShade = Hex(0xc9a57a),
             inner = Hex(0xc48a45), heart = Hex(0x7c4f1f), leaf = Hex(0x6a8049), rib = Hex(0x465a30),
             gold = Hex(0xc9a257);
  const float aa = c.aa * kRepeat;  // a pixel in motif cells
  Fill(c, [&](float u, float v) {
    const float x = u * kRepeat;
    const int col = static_cast<int>(std::floor(x));
    const float y = v * kRepeat + ((col & 1) ? 0.5f : 0.0f);
    const vec2 p(Frac(x) - 0.5f, Frac(y) - 0.5f);
    const float cloth = tn::Fbm(u, v, 6, 6, 3, sCloth);
    const float weave = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, sWeave);
    vec3 out = Mix(ground, groundLight, Clamp01(0.4f + cloth)) * (1.0f + 0.04f * weave);
    float h = 0.08f * weave;

    // Four leaves on the diagonals, under the flower.
    for (int k = 0; k < 4; ++k) {
      const float a = kPi * 0.25f + static_cast<float>(k) * kPi * 0.5f;
      const vec2 dir(std::cos(a), std::sin(a));
      const vec2 q = p - dir * 0.36f;
      const float s = glm::dot(q, dir);
      const float t = glm::dot(q, vec2(-dir.y, dir.x));
      const float len = 0.13f;
      const float half = 0.05f * std::max(0.0f, 1.0f - (s / len) * (s / len));
      const float cover = Cover(std::fabs(t) - half, aa) * (std::fabs(s) < len ? 1.0f : 0.0f);
      if (cover > 0.0f) {
        vec3 lc = Mix(leaf, rib, Line(std::fabs(t), 0.004f, aa) * 0.8f);
        out = Mix(out, lc * (0.9f + 0.3f * (s / len * 0.5f + 0.5f)), cover);
        h = Mix(h, 0.7f - 2.0f * std::fabs(t), cover);
      }
    }
    // The flower: six outer petals, six inner petals turned half a petal, and a gold heart.
    const float r = glm::length(p);
    const float th = std::atan2(p.y, p.x);
    const float outerEdge = 0.29f * (0.6f + 0.4f * std::pow(std::fabs(std::cos(3.0f * th)), 0.7f));
    const float outer = Cover(r - outerEdge, aa);
    if (outer > 0.0f) {
      const float shade = Clamp01(r / outerEdge);
      out = Mix(out, Mix(petalShade, petal, Smooth(0.2f, 0.9f, shade)), outer);
      h = Mix(h, 0.8f + 0.2f * shade, outer);
      const float innerEdge = 0.16f * (0.62f + 0.38f * std::pow(std::fabs(std::sin(3.0f * th)), 0.7f));
      const float in = Cover(r - innerEdge, aa);
      out = Mix(out, Mix(heart, inner, Smooth(0.0f, 1.0f, r / innerEdge)), in);
      h = Mix(h, 1.0f, in);
      const float dot = Cover(r - 0.05f, aa);
      out = Mix(out, Mix(gold, heart, r / 0.05f), dot);
    }
    // Gold dots where the drop repeat meets: corners and side middles of every cell.
    float dots = 0.0f;
    const vec2 spots[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, 0.0f}, {0.5f, 0.0f}};
    for (const vec2& s : spots) dots = std::max(dots, Cover(glm::length(p - s) - 0.035f, aa));
    // Small four-petal buds between the flowers of one column.
    for (float sy : {-0.5f, 0.5f}) {
      const vec2 q = p - vec2(0.0f, sy);
      const float rq = glm::length(q);
      const float bud = Cover(rq - 0.075f * (0.45f + 0.55f * std::fabs(std::cos(2.0f * std::atan2(q.y, q.x)))), aa);
      out = Mix(out, Mix(petalShade, petal, rq / 0.075f), bud);
      h = Mix(h, 0.6f, bud);
    }
    out = Mix(out, gold, dots);
    h = Mix(h, 0.6f, dots);
    return Texel{out, h};
  });
}

// Painted yellow metal with dark diagonal stripes, chipped and scratched where it has been knocked.
void YellowMetalStripes(Canvas& c, uint32_t seed) {
  constexpr float kStripes = 4.0f;
  const uint32_t sBrush = tn::SubSeed(seed, 1), sChip = tn::SubSeed(seed, 2), sGrime = tn::SubSeed(seed, 3),
                 sScratch = tn::SubSeed(seed, 4);
  const vec3 yellow = Hex(0xe3b326), dark = Hex(0x2a261e), bare = Hex(0x8f8c85);
  const float slope = 2.0f * kStripes * 1.41421356f;  // the triangle wave's change per texture unit
  Fill(c, [&](float u, float v) {
    const float s = Frac(kStripes * (u + v));
    const float tri = std::fabs(s - 0.5f) * 2.0f;
    const float darkCover = Cover(-(0.5f - tri) / slope, c.aa);
    const float brush = tn::Noise(u * 4.0f, v * 128.0f, 4, 128, sBrush);
    const float grime = tn::Fbm(u, v, 3, 3, 4, sGrime);
    const float edge = std::fabs(tri - 0.5f) / slope;
    const float chipNoise = tn::Fbm(u, v, 12, 12, 3, sChip);
    const float chip = Smooth(0.4f, 0.46f, chipNoise + 0.2f * (1.0f - Smooth(0.0f, 0.015f, edge)));
    const float scratchN = tn::Noise((2.0f * u + v) * 40.0f, (u - 2.0f * v) * 3.0f, 40, 3, sScratch);
    const float scratch = Smooth(0.965f, 0.995f, 1.0f - std::fabs(scratchN)) *
                          Smooth(0.0f, 0.3f, tn::Noise(u * 5.0f, v * 5.0f, 5, 5, sScratch + 7u));
    vec3 col = Mix(yellow, dark, darkCover);
    col *= 1.0f + 0.05f * brush - 0.12f * Smooth(0.0f, 0.5f, grime);
    col = Mix(col, bare * (1.0f + 0.08f * brush), std::max(chip, scratch * 0.7f));
    return Texel{col, 0.1f * brush - 0.6f * chip - 0.3f * scratch};
  });
}

// Weathered grey-brown planks running along u, with knots, checks along the grain and gaps.
void OldWood(Canvas& c, uint32_t seed) {
  constexpr int kPlanks = 4;
  const uint32_t sPlank = tn::SubSeed(seed, 1), sWeather = tn::SubSeed(seed, 2);
  const vec3 brown = Hex(0x6e5a47), grey = Hex(0x9a9285), darkGrain = Hex(0x4a3d31), knotCol = Hex(0x32271d),
             crackCol = Hex(0x221b15), gapCol = Hex(0x15110d);
  Fill(c, [&](float u, float v) {
    const float py = Frac(v + 0.5f / kPlanks) * kPlanks;  // a plank, not a gap, on the wrap
    const int p = std::min(kPlanks - 1, static_cast<int>(py));
    const float fy = py - static_cast<float>(p);
    const uint32_t sp = tn::SubSeed(sPlank, static_cast<uint32_t>(p));
    // Knots: two per plank at most, the grain turning round them.
    float knotBlend = 0.0f;
    float knotDist = 1.0f;
    float knotRings = 0.0f;
    for (int k = 0; k < 2; ++k) {
      if (tn::Hash01(p, 30 + k, sPlank) > (k == 0 ? 0.7f : 0.3f)) continue;
      const float ku = tn::Hash01(p, 10, sPlank) + 0.5f * static_cast<float>(k);  // the second well clear of the first
      const float ky = 0.3f + 0.4f * tn::Hash01(p, 20 + k, sPlank);
      const float dx = Wrap05(u - ku) / 2.2f;
      const float dy = (fy - ky) / kPlanks;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float blend = std::exp(-(d / 0.035f) * (d / 0.035f));
      if (blend > knotBlend) {
        knotBlend = blend;
        knotDist = d;
        knotRings = d * 90.0f;
      }
    }
    const float wobble = tn::Fbm(u, v, 2, kPlanks * 2, 3, sp);
    float grain = fy * 5.0f + 1.2f * wobble;
    grain = Mix(grain, knotRings, knotBlend);
    const float ring = 0.5f + 0.5f * std::sin(kTau * grain * 2.0f);
    const float late = ring * ring * ring;
    const float fibre = tn::Noise(u * 6.0f, v * kPlanks * 56.0f, 6, kPlanks * 56, sp + 1u) +
                        0.6f * tn::Noise(u * 12.0f, v * kPlanks * 20.0f, 12, kPlanks * 20, sp + 4u);
    const float weather = tn::Fbm(u, v, 3, 6, 4, sWeather);
    vec3 col = Mix(brown, grey, Smooth(-0.3f, 0.35f, weather) * 0.8f + 0.2f * tn::Hash01(p, 4, sPlank));
    col = Mix(col, darkGrain, late * 0.3f);
    col *= 1.0f + 0.12f * fibre;
    const float knot = Cover(knotDist - 0.008f, c.aa) * (knotBlend > 0.0f ? 1.0f : 0.0f);
    col = Mix(col, knotCol, knotBlend * 0.3f);
    col = Mix(col, knotCol * 1.5f, Line(knotDist, 0.011f, c.aa) * 0.6f);
    col = Mix(col, knotCol * 0.7f, knot);
    // Checks: long thin splits along the grain, only in places.
    // Checks: a couple of straight splits along the grain per plank, widest in their middle.
    float crack = 0.0f;
    for (int k = 0; k < 2; ++k) {
      const float start = tn::Hash01(p, 40 + k, sPlank);
      const float length = 0.15f + 0.3f * tn::Hash01(p, 50 + k, sPlank);
      const float t = Frac(u - start) / length;
      if (t >= 1.0f) continue;
      const float cy = 0.2f + 0.6f * tn::Hash01(p, 60 + k, sPlank);
      const float wobble = 0.02f * tn::Noise(u * 16.0f, 0.5f, 16, 1, sp + 2u);
      const float d = std::fabs(fy - cy - wobble) / kPlanks;
      crack = std::max(crack, Line(d, 0.0022f * std::sin(kPi * t), c.aa));
    }
    const float gapDist = std::min(fy, 1.0f - fy) / kPlanks;
    const float gap = Line(gapDist, 0.004f, c.aa);
    const float joint = Line(std::fabs(Wrap05(u - tn::Hash01(p, 3, sPlank))), 0.003f, c.aa);
    col *= 1.0f - 0.18f * (1.0f - Smooth(0.0f, 0.015f, gapDist));
    col = Mix(col, crackCol, crack * 0.9f);
    col = Mix(col, gapCol, std::max(gap, joint));
    const float h = 0.35f * late + 0.12f * fibre - 0.8f * crack - std::max(gap, joint) - 0.3f * knot +
                    0.4f * Smooth(0.0f, 0.02f, gapDist);
    return Texel{col, h};
  });
}

// Glazed dark blue tiles, each with a gold star and a thin gold inset line, in pale grout.
void StarTile(Canvas& c, uint32_t seed) {
  constexpr int kTiles = 4;
  const uint32_t sGlaze = tn::SubSeed(seed, 1), sGrout = tn::SubSeed(seed, 2), sGold = tn::SubSeed(seed, 3);
  const vec3 blue = Hex(0x15295c), blueLight = Hex(0x203a78), grout = Hex(0x9a958a), goldDark = Hex(0xa8772a),
             goldLight = Hex(0xf0d080);
  const float aa = c.aa * kTiles;
  Fill(c, [&](float u, float v) {
    const float x = u * kTiles + 0.5f;  // tile middles, not grout, on the wrap
    const float y = v * kTiles + 0.5f;
    const int i = WrapIndex(static_cast<int>(std::floor(x)), kTiles);
    const int j = WrapIndex(static_cast<int>(std::floor(y)), kTiles);
    const vec2 p(Frac(x) - 0.5f, Frac(y) - 0.5f);
    const float e = 0.5f - std::max(std::fabs(p.x), std::fabs(p.y));
    const float glaze = tn::Fbm(u, v, 8, 8, 3, sGlaze);
    vec3 col = Mix(blue, blueLight, Clamp01(0.35f + 0.6f * tn::Hash01(i, j, sGlaze) + glaze));
    col *= 1.0f + 0.18f * (1.0f - Smooth(0.02f, 0.08f, e));  // the glaze pools lighter at the rounded rim
    const float goldN = tn::Noise(u * 32.0f, v * 32.0f, 32, 32, sGold);
    const vec3 gold = Mix(goldDark, goldLight, Clamp01(0.55f + 0.9f * p.y + 0.25f * goldN));
    const float inset = Line(std::fabs(e - 0.075f), 0.006f, aa);
    const float star = Cover(Star5(p, 0.3f, 0.45f), aa);
    col = Mix(col, gold, std::max(inset, star));
    const float groutCover = Cover(e - 0.022f, aa);
    col = Mix(col, grout * (1.0f + 0.12f * tn::Noise(u * 96.0f, v * 96.0f, 96, 96, sGrout)), groutCover);
    const float h = Smooth(0.015f, 0.07f, e) + 0.25f * star + 0.1f * inset + 0.05f * glaze;
    return Texel{col, h};
  });
}

// ---------------------------------------------------------------------------------------------
// Pin finishes. The pin's v runs from the base (0) to the crown (1), u round it.

// The two neck stripes of a classic pin.
float NeckBands(float v, float aa) { return std::max(Band(v, 0.68f, 0.71f, aa), Band(v, 0.74f, 0.77f, aa)); }

void PinFinish(Canvas& c, uint32_t seed, const vec3& body, const vec3& light, const vec3& band, float metal) {
  const float sheen = metal > 0.0f ? 0.65f : 0.5f;
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2);
  Fill(c, [&](float u, float v) {
    const float broad = tn::Fbm(u, v, 3, 4, 4, s1);
    const float brush = tn::Noise(u * 4.0f, v * 160.0f, 4, 160, s2);
    vec3 col = Mix(body, light, Clamp01(0.5f + broad * sheen));
    col *= 1.0f + metal * 0.06f * brush;
    const float bands = NeckBands(v, c.aa);
    col = Mix(col, band * (1.0f + 0.04f * broad), bands);
    return Texel{col, 0.3f * bands + 0.05f * broad + metal * 0.1f * brush};
  });
}

void PinWhite(Canvas& c, uint32_t seed) { PinFinish(c, seed, Hex(0xeeebe4), Hex(0xfbfaf6), Hex(0xc01a1e), 0.0f); }
void PinGold(Canvas& c, uint32_t seed) { PinFinish(c, seed, Hex(0xcf9a38), Hex(0xf0cc6e), Hex(0xf4f1ea), 1.0f); }
void PinSilver(Canvas& c, uint32_t seed) { PinFinish(c, seed, Hex(0xaeb4bb), Hex(0xdde1e5), Hex(0x1f3a7a), 1.0f); }

void PinStriped(Canvas& c, uint32_t seed) {
  struct Stripe {
    float lo, hi;
    uint32_t rgb;
  };
  static constexpr Stripe kStripes[] = {{0.08f, 0.14f, 0xc8322f}, {0.19f, 0.25f, 0xe07b26}, {0.30f, 0.36f, 0xe6c02e},
                                        {0.41f, 0.47f, 0x3f9a48}, {0.52f, 0.58f, 0x2f6cc0}, {0.63f, 0.66f, 0x6c44a8},
                                        {0.69f, 0.72f, 0xc8322f}, {0.75f, 0.78f, 0xc8322f}, {0.84f, 0.88f, 0x2f6cc0}};
  const uint32_t s1 = tn::SubSeed(seed, 1);
  const vec3 white = Hex(0xf0ede6);
  Fill(c, [&](float u, float v) {
    const float broad = tn::Fbm(u, v, 3, 4, 4, s1);
    vec3 col = white * (1.0f + 0.03f * broad);
    float h = 0.05f * broad;
    for (const Stripe& s : kStripes) {
      const float b = Band(v, s.lo, s.hi, c.aa);
      if (b > 0.0f) {
        col = Mix(col, Hex(s.rgb) * (1.0f + 0.05f * broad), b);
        h = Mix(h, 0.3f, b);
      }
    }
    return Texel{col, h};
  });
}

// Navy pin scattered with white and gold stars, red neck stripes kept clear.
void PinStars(Canvas& c, uint32_t seed) {
  const uint32_t sCells = tn::SubSeed(seed, 1), sBody = tn::SubSeed(seed, 2);
  const vec3 navy = Hex(0x1b2a5e), navyLight = Hex(0x2a3f82), white = Hex(0xf3f0e6), gold = Hex(0xe7bf55),
             red = Hex(0xc01a1e);
  Fill(c, [&](float u, float v) {
    const float broad = tn::Fbm(u, v, 3, 4, 4, sBody);
    vec3 col = Mix(navy, navyLight, Clamp01(0.5f + broad));
    float h = 0.05f * broad;
    const tn::CellSample cs = tn::Cells(u, v, 8, 10, sCells, 0.55f);
    const float size = 0.3f + 0.12f * static_cast<float>(cs.id & 255u) / 255.0f;
    const float angle = static_cast<float>((cs.id >> 8) & 255u) / 255.0f * 1.2566f;
    // Cells are 1/8 by 1/10 of the texture: measure the star in texture units so it keeps its shape.
    const vec2 q = Rotate(vec2(cs.dx / 8.0f, cs.dy / 10.0f), angle) * 8.0f;
    const float star = Cover(Star5(q, size * 0.5f, 0.45f), c.aa * 8.0f) * (1.0f - Band(v, 0.65f, 0.8f, c.aa));
    col = Mix(col, ((cs.id >> 16) & 1u) ? gold : white, star);
    h = Mix(h, 0.3f, star);
    const float bands = NeckBands(v, c.aa);
    col = Mix(col, red, bands);
    h = Mix(h, 0.3f, bands);
    return Texel{col, h};
  });
}

// ---------------------------------------------------------------------------------------------
// Ball finishes. u runs round the ball and v pole to pole, so one unit of u is twice as far as one
// of v: noise has twice the cells along u to stay round on the ball.

void BallSolid(Canvas& c, uint32_t seed, const vec3& base) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 light = base * 1.4f + vec3(0.09f);
  const vec3 deep = base * 0.7f;
  Fill(c, [&](float u, float v) {
    const float wu = tn::Fbm(u, v, 4, 2, 3, s1);
    const float pearl = tn::Fbm(u + 0.2f * wu, v + 0.2f * wu, 4, 2, 4, s2);
    const float speck = tn::Noise(u * 256.0f, v * 128.0f, 256, 128, s3);
    vec3 col = pearl > 0.0f ? Mix(base, light, Smooth(0.0f, 0.6f, pearl) * 0.25f) : Mix(base, deep, Smooth(0.0f, 0.6f, -pearl) * 0.3f);
    col *= 1.0f + 0.025f * speck;
    return Texel{col, 0.05f * pearl};
  });
}

void BallSolidRed(Canvas& c, uint32_t s) { BallSolid(c, s, Hex(0xa8121a)); }
void BallSolidBlue(Canvas& c, uint32_t s) { BallSolid(c, s, Hex(0x1740a0)); }
void BallSolidGreen(Canvas& c, uint32_t s) { BallSolid(c, s, Hex(0x137a3a)); }
void BallSolidBlack(Canvas& c, uint32_t s) { BallSolid(c, s, Hex(0x121216)); }
void BallSolidPurple(Canvas& c, uint32_t s) { BallSolid(c, s, Hex(0x5a2287)); }

// Reactive-resin swirls: layers of two or three colours folded by warped noise.
void BallSwirl(Canvas& c, uint32_t seed, const vec3& deep, const vec3& mid, const vec3& light) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6);
  Fill(c, [&](float u, float v) {
    // Noise warped by noise warped by noise: the flowing folds of poured resin.
    const float qx = tn::Fbm(u, v, 4, 2, 3, s1);
    const float qy = tn::Fbm(u, v, 4, 2, 3, s2);
    const float rx = tn::Fbm(u + 0.25f * qx, v + 0.25f * qy, 4, 2, 3, s3);
    const float ry = tn::Fbm(u + 0.25f * qx, v + 0.25f * qy, 4, 2, 3, s4);
    const float n = tn::Fbm(u + 0.3f * rx, v + 0.3f * ry, 2, 1, 4, s5);
    const float t = Clamp01(0.5f + 1.6f * n);
    vec3 col = Mix(deep, mid, Smooth(0.3f, 0.6f, t));
    const float veins = std::pow(1.0f - std::fabs(std::sin(12.0f * n + 5.0f * rx)), 6.0f);
    col = Mix(col, light, std::max(Smooth(0.74f, 0.9f, t), veins * Smooth(0.2f, 0.5f, t) * 0.75f));
    col = Mix(col, deep * 0.7f, Smooth(0.3f, 0.6f, std::fabs(qx - ry)) * 0.35f);
    col *= 1.0f + 0.04f * tn::Noise(u * 96.0f, v * 48.0f, 96, 48, s6);
    return Texel{col, 0.04f * t};
  });
}

void BallSwirlBlue(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x0a1a4e), Hex(0x2a64c4), Hex(0xb7d4f0)); }
void BallSwirlRed(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x3e0610), Hex(0xb81c24), Hex(0xee8a3e)); }
void BallSwirlGreen(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x062a18), Hex(0x1c8a48), Hex(0xb0d880)); }
void BallSwirlPurple(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x220840), Hex(0x7430a8), Hex(0xe07cc4)); }

// Glitter in dark resin: a cloud of tiny flecks, a few catching the light.
void BallSparkle(Canvas& c, uint32_t seed) {
  const uint32_t sBase = tn::SubSeed(seed, 1), sFine = tn::SubSeed(seed, 2), sBig = tn::SubSeed(seed, 3);
  const vec3 base = Hex(0x111427), baseLight = Hex(0x1d2144);
  const vec3 tints[4] = {Hex(0xdfe6f0), Hex(0xe6c76a), Hex(0x7aa6ff), Hex(0xb890ff)};
  Fill(c, [&](float u, float v) {
    vec3 col = Mix(base, baseLight, Clamp01(0.5f + tn::Fbm(u, v, 4, 2, 3, sBase)));
    const tn::CellSample fine = tn::OwnCell(u, v, 96, 48, sFine);
    const float fb = static_cast<float>(fine.id & 255u) / 255.0f;
    const float fineGlint = Smooth(0.25f, 0.05f, fine.f1) * fb * fb;
    col += tints[(fine.id >> 8) & 3u] * fineGlint * 0.8f;
    const tn::CellSample big = tn::Cells(u, v, 40, 20, sBig);
    const float bb = static_cast<float>(big.id & 255u) / 255.0f;
    const float bigGlint = Smooth(0.22f, 0.0f, big.f1) * (bb > 0.7f ? 1.0f : 0.0f);
    col += tints[(big.id >> 8) & 3u] * bigGlint;
    return Texel{col, 0.2f * (fineGlint + bigGlint)};
  });
}

// Deep space: a dark field, nebula clouds of violet, blue and rose, and stars of a few sizes.
void BallGalaxy(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6);
  const vec3 space = Hex(0x05040c), violet = Hex(0x5e2a96), blue = Hex(0x1e56b8), rose = Hex(0xd2508e);
  Fill(c, [&](float u, float v) {
    const float wx = tn::Fbm(u, v, 4, 2, 2, s1);
    const float wy = tn::Fbm(u, v, 4, 2, 2, s2);
    const float n1 = tn::Fbm(u + 0.25f * wx, v + 0.25f * wy, 2, 1, 5, s3);
    const float n2 = tn::Fbm(u - 0.2f * wy, v + 0.2f * wx, 4, 2, 4, s4);
    const float a = Smooth(-0.05f, 0.45f, n1);
    const float b = Smooth(0.0f, 0.5f, n2);
    vec3 col = space + violet * (a * 0.75f) + blue * (b * 0.5f) + rose * (a * b * 0.9f);
    col *= 0.8f + 0.4f * Smooth(-0.4f, 0.4f, n2 + 0.5f * n1);
    const tn::CellSample small = tn::OwnCell(u, v, 128, 64, s5);
    const float sb = static_cast<float>(small.id & 255u) / 255.0f;
    float stars = std::exp(-small.f1 * small.f1 * 40.0f) * sb * sb * sb;
    const tn::CellSample big = tn::Cells(u, v, 16, 8, s6, 0.8f);
    if ((big.id & 255u) > 150u) {
      const float d = big.f1;
      stars += std::exp(-d * d * 900.0f) + 0.25f * std::exp(-d * d * 60.0f);
    }
    const vec3 tint = ((small.id >> 8) & 1u) ? vec3(0.85f, 0.9f, 1.0f) : vec3(1.0f, 0.95f, 0.85f);
    col += tint * stars;
    return Texel{col, 0.0f};
  });
}

// A helix of navy, white and red stripes climbing round the ball.
void BallStripes(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1);
  const vec3 navy = Hex(0x17244a), white = Hex(0xebe8e0), red = Hex(0xb3242c);
  const float slope = std::sqrt(1.0f + 25.0f);  // phase change per texture unit
  Fill(c, [&](float u, float v) {
    const float f = Frac(u + 5.0f * v);
    const float aa = c.aa * slope;
    vec3 col = navy;
    col = Mix(col, white, Band(f, 0.05f, 0.25f, aa));
    col = Mix(col, red, Band(f, 0.31f, 0.43f, aa));
    col = Mix(col, white, Band(f, 0.49f, 0.53f, aa));
    col *= 1.0f + 0.04f * tn::Fbm(u, v, 4, 2, 3, s1);
    return Texel{col, 0.0f};
  });
}

// Woodland camouflage: khaki ground under green, brown and black blots.
void BallCamo(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4);
  const vec3 khaki = Hex(0x8c8059), green = Hex(0x4b5a32), brown = Hex(0x5f4631), black = Hex(0x1e1f1a);
  const float edge = 0.012f;
  Fill(c, [&](float u, float v) {
    vec3 col = khaki;
    col = Mix(col, green, Smooth(-edge, edge, tn::Fbm(u, v, 6, 3, 4, s1) + 0.02f));
    col = Mix(col, brown, Smooth(-edge, edge, tn::Fbm(u, v, 6, 3, 4, s2) - 0.12f));
    col = Mix(col, black, Smooth(-edge, edge, tn::Fbm(u, v, 8, 4, 4, s3) - 0.2f));
    col *= 1.0f + 0.04f * tn::Noise(u * 128.0f, v * 64.0f, 128, 64, s4);
    return Texel{col, 0.0f};
  });
}

// Hot-rod flames licking up from a glowing band below the equator, black above and at the poles.
void BallFlames(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 black = Hex(0x0d0c0e), ember = Hex(0x5a0a06), red = Hex(0xb81c0c), orange = Hex(0xf06a14),
             yellow = Hex(0xffc43c), hot = Hex(0xfff1b8);
  Fill(c, [&](float u, float v) {
    const float wu = u + 0.03f * tn::Fbm(u, v, 8, 4, 3, s1);
    const float t1 = 0.5f + 0.5f * std::cos(kTau * 6.0f * wu);
    const float t2 = 0.5f + 0.5f * std::cos(kTau * 11.0f * wu + 1.3f);
    const float turb = tn::Fbm(u, v, 8, 4, 4, s2);
    const float base = 0.24f;
    const float top = base + 0.06f + 0.28f * std::pow(t1, 1.6f) + 0.1f * t2 + 0.08f * turb;
    const float heat = 0.85f * Clamp01((top - v) / (top - base + 0.05f));
    const float flame = Smooth(0.0f, 0.06f, heat) * Smooth(0.02f, 0.16f, v + 0.04f * turb);
    vec3 fire = heat < 0.35f ? Mix(red, orange, heat / 0.35f) : heat < 0.75f ? Mix(orange, yellow, (heat - 0.35f) / 0.4f)
                                                                              : Mix(yellow, hot, (heat - 0.75f) / 0.25f);
    fire = Mix(fire, ember, 1.0f - Smooth(0.04f, 0.26f, v + 0.06f * turb));
    vec3 col = black * (1.0f + 0.3f * tn::Fbm(u, v, 4, 2, 3, s3));
    col = Mix(col, fire, flame);
    return Texel{col, 0.0f};
  });
}

// ---------------------------------------------------------------------------------------------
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

StrokeField Scatter(int cells, int perCell, uint32_t seed) {
  StrokeField f{cells, perCell, {}};
  f.strokes.reserve(static_cast<size_t>(cells) * static_cast<size_t>(cells) * static_cast<size_t>(perCell));
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      for (int k = 0; k < perCell; ++k) {
        const uint32_t h = tn::Hash(i * perCell + k, j, seed);
        const float angle = tn::Hash01(i * perCell + k, j, seed + 1u) * kTau;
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
StrokeHit TopStroke(const StrokeField& f, float x, float y, Covers&& covers) {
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

// ---------------------------------------------------------------------------------------------
// Scene dressing.

void Sand(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4);
  const vec3 dull = Hex(0xc7ad80), bright = Hex(0xe2d0a6), grainDark = Hex(0x8d7753);
  Fill(c, [&](float u, float v) {
    const float warp = tn::Fbm(u, v, 3, 3, 3, s1);
    const float r = 0.5f + 0.5f * std::sin(kTau * (7.0f * v + 2.0f * u) + 2.2f * warp);
    const float ripple = r * r;
    const float grain = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, s2) + 0.5f * tn::Noise(u * 200.0f, v * 200.0f, 200, 200, s2 + 1u);
    vec3 col = Mix(dull, bright, Smooth(-0.4f, 0.4f, tn::Fbm(u, v, 4, 4, 4, s3)));
    col *= (0.93f + 0.08f * ripple) * (1.0f + 0.07f * grain);
    const tn::CellSample g = tn::OwnCell(u, v, 90, 90, s4);
    if ((g.id & 255u) < 40u) col = Mix(col, grainDark, Smooth(0.25f, 0.08f, g.f1) * 0.7f);
    return Texel{col, 0.6f * ripple + 0.12f * grain};
  });
}

// Grass seen from above: short tapered blades lying every way over a denser, darker under-layer.
void Grass(Canvas& c, uint32_t seed) {
  constexpr int kCells = 22;
  constexpr int kPerCell = 3;
  constexpr float kLength = 1.1f;  // in cells
  constexpr float kWidth = 0.14f;  // half width at the root, in cells
  const uint32_t sBlade = tn::SubSeed(seed, 1), sClump = tn::SubSeed(seed, 2), sDry = tn::SubSeed(seed, 3),
                 sUnder = tn::SubSeed(seed, 4);
  const vec3 under = Hex(0x2c4a1c), underLight = Hex(0x416a26), dry = Hex(0x9c9a55);
  const vec3 greens[4] = {Hex(0x3b6a24), Hex(0x4f822c), Hex(0x66963a), Hex(0x467a34)};
  const StrokeField blades = Scatter(kCells, kPerCell, sBlade);
  Fill(c, [&](float u, float v) {
    const float x = u * kCells;
    const float y = v * kCells;
    const StrokeHit hit = TopStroke(blades, x, y, [](float along, float across) {
      return along >= 0.0f && along <= kLength && std::fabs(across) < kWidth * (1.0f - along / kLength);
    });
    const float bestZ = hit.found ? hit.stroke->z : -1.0f;
    const float bestAlong = hit.along / kLength;
    const float bestAcross = hit.found ? std::fabs(hit.across) / (kWidth * (1.0f - bestAlong) + 1e-4f) : 0.0f;
    const uint32_t bestH = hit.found ? hit.stroke->hash : 0u;
    const float clump = tn::Fbm(u, v, 4, 4, 3, sClump);
    const float dryness = Smooth(0.15f, 0.45f, tn::Fbm(u, v, 3, 3, 2, sDry)) * 0.45f;
    if (bestZ < 0.0f) {
      const float a = 1.0f - std::fabs(tn::Noise((u + v) * 48.0f, (v - u) * 8.0f, 48, 8, sUnder));
      const float b = 1.0f - std::fabs(tn::Noise((u - v) * 48.0f, (u + v) * 8.0f, 48, 8, sUnder + 1u));
      const float strands = Smooth(0.5f, 1.0f, std::max(a, b));
      vec3 col = Mix(under * 0.6f, underLight, strands) * (1.0f + 0.2f * clump);
      return Texel{Mix(col, dry * 0.6f, dryness), 0.3f * strands};
    }
    vec3 col = greens[(bestH >> 4) % 4u] * (0.8f + 0.35f * bestAlong);
    col *= 0.7f + 0.4f * bestZ;
    col *= 1.0f + 0.25f * clump - 0.12f * bestAcross * bestAcross;
    col = Mix(col, dry * (0.75f + 0.35f * bestZ), dryness);
    return Texel{col, 0.4f + 0.5f * bestZ + 0.2f * (1.0f - bestAcross * bestAcross)};
  });
}

// Sea water: a few long swells in whole-number directions plus choppy fBm; the normal map carries it.
void Water(Canvas& c, uint32_t seed) {
  struct Wave {
    float kx, ky, amp;
  };
  static constexpr Wave kWaves[] = {{2, 1, 0.30f}, {-1, 3, 0.24f}, {3, -2, 0.18f}, {5, 2, 0.11f}, {-4, 5, 0.08f}, {7, -3, 0.06f}};
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  float phase[6];
  for (int i = 0; i < 6; ++i) phase[i] = tn::Hash01(i, 0, s1) * kTau;
  const vec3 deep = Hex(0x0c4558), mid = Hex(0x166c7a), crest = Hex(0x3a9aa0), green = Hex(0x1d7a68);
  Fill(c, [&](float u, float v) {
    float h = 0.0f;
    for (int i = 0; i < 6; ++i) h += kWaves[i].amp * std::sin(kTau * (kWaves[i].kx * u + kWaves[i].ky * v) + phase[i]);
    const float chop = tn::Fbm(u, v, 6, 6, 4, s2);
    h += 0.35f * chop;
    const float t = Clamp01(0.5f + 0.55f * h);
    vec3 col = t < 0.6f ? Mix(deep, mid, t / 0.6f) : Mix(mid, crest, (t - 0.6f) / 0.4f);
    col = Mix(col, green, Smooth(-0.2f, 0.4f, tn::Fbm(u, v, 2, 2, 3, s3)) * 0.35f);
    // Faint light lines where the small waves crest.
    const float glint = Smooth(0.8f, 0.95f, tn::Ridged(u + 0.04f * h, v + 0.04f * chop, 5, 5, 2, s3 + 1u));
    col += vec3(0.05f, 0.08f, 0.08f) * glint * Clamp01(t + 0.2f);
    return Texel{col, h};
  });
}

// Weathered stone: broken facets, crevices where they meet, banding, flecks and a little staining.
void Rock(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6);
  const vec3 grey = Hex(0x67635d), light = Hex(0x948d82), warm = Hex(0x7a6a58), crackCol = Hex(0x35312d),
             stain = Hex(0x7d7455);
  Fill(c, [&](float u, float v) {
    const float wx = tn::Fbm(u, v, 3, 3, 2, s1);
    const float wy = tn::Fbm(u, v, 3, 3, 2, s1 + 9u);
    const tn::CellSample cs = tn::Cells(u + 0.07f * wx, v + 0.07f * wy, 5, 5, s2);
    const float crackMask = Smooth(-0.2f, 0.2f, tn::Noise(u * 5.0f, v * 5.0f, 5, 5, s2 + 3u));
    const float crack = (1.0f - Smooth(0.0f, 0.035f, cs.f2 - cs.f1)) * crackMask;
    const float detail = tn::Fbm(u, v, 4, 4, 5, s3);
    const float crevice = Smooth(0.75f, 0.95f, tn::Ridged(u + 0.05f * wy, v + 0.05f * wx, 4, 4, 3, s4));
    const float tone = static_cast<float>(cs.id & 255u) / 255.0f;
    vec3 col = Mix(grey, light, Clamp01(0.3f * tone + 0.8f * detail + 0.35f));
    col = Mix(col, warm, Smooth(-0.2f, 0.4f, wx + 0.3f * detail) * 0.45f);
    col *= 1.0f + 0.06f * std::sin(kTau * (3.0f * v + u) + 4.0f * wx + 6.0f * detail);
    col = Mix(col, stain, Smooth(0.25f, 0.5f, tn::Fbm(u, v, 4, 4, 2, s5)) * 0.3f);
    const tn::CellSample fleck = tn::OwnCell(u, v, 72, 72, s6);
    const float fl = Smooth(0.22f, 0.08f, fleck.f1);
    if ((fleck.id & 255u) < 60u) col *= 1.0f + 0.25f * fl;
    else if ((fleck.id & 255u) < 110u) col *= 1.0f - 0.3f * fl;
    col = Mix(col, crackCol, std::max(crack * 0.7f, crevice * 0.45f));
    const float h = 0.5f - 0.25f * cs.f1 + 0.5f * detail - 0.5f * crack - 0.4f * crevice;
    return Texel{col, h};
  });
}

void Snow(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 shadow = Hex(0xcdd8e8), white = Hex(0xf6f8fb);
  Fill(c, [&](float u, float v) {
    const float h = 0.7f * tn::Fbm(u, v, 3, 3, 5, s1) + 0.3f * tn::Fbm(u, v, 12, 12, 3, s2);
    vec3 col = Mix(shadow, white, Smooth(-0.45f, 0.4f, h));
    col *= 1.0f + 0.015f * tn::Noise(u * 128.0f, v * 128.0f, 128, 128, s3 + 1u);
    const tn::CellSample g = tn::OwnCell(u, v, 80, 80, s3);
    if ((g.id & 255u) < 22u) col = Mix(col, vec3(1.0f), Smooth(0.25f, 0.0f, g.f1));
    return Texel{col, h};
  });
}

// Sci-fi hull plating: bevelled panels with dark seams, rivets round each edge, one vented panel.
void MetalPanel(Canvas& c, uint32_t seed) {
  constexpr int kPanels = 2;
  constexpr float kSide = 1.0f / kPanels;
  constexpr float kInset = 0.022f;
  constexpr int kRivets = 6;
  constexpr float kRivetR = 0.0095f;
  const uint32_t sTint = tn::SubSeed(seed, 1), sBrush = tn::SubSeed(seed, 2), sGrime = tn::SubSeed(seed, 3),
                 sScratch = tn::SubSeed(seed, 4);
  const int vent = static_cast<int>(tn::Hash(0, 0, sTint) % (kPanels * kPanels));
  const vec3 steel = Hex(0x5f6771), steelLight = Hex(0x7b848e), seamCol = Hex(0x1b1e22), rivetCol = Hex(0xa4adb6),
             slotCol = Hex(0x121417);
  Fill(c, [&](float u, float v) {
    const float pu = Frac(u + 0.5f * kSide);  // panel middles, not seams, on the wrap
    const float pv = Frac(v + 0.5f * kSide);
    const int i = std::min(kPanels - 1, static_cast<int>(pu * kPanels));
    const int j = std::min(kPanels - 1, static_cast<int>(pv * kPanels));
    const float lx = pu - static_cast<float>(i) * kSide;  // within the panel, texture units
    const float ly = pv - static_cast<float>(j) * kSide;
    const float e = std::min(std::min(lx, kSide - lx), std::min(ly, kSide - ly));
    const float brush = tn::Noise(u * 4.0f, v * 160.0f, 4, 160, sBrush);
    vec3 col = Mix(steel, steelLight, tn::Hash01(i, j, sTint)) * (1.0f + 0.04f * brush);
    float h = Smooth(0.002f, 0.012f, e) + 0.03f * brush;
    // Rivets along a line inset from each edge.
    const float step = (kSide - 2.0f * kInset) / static_cast<float>(kRivets - 1);
    auto nearestOnLine = [&](float t) {
      const float k = std::min(static_cast<float>(kRivets - 1), std::max(0.0f, std::round((t - kInset) / step)));
      return kInset + k * step;
    };
    float rd = 1.0f;
    const float rx = nearestOnLine(lx);
    const float ry = nearestOnLine(ly);
    for (float edgeY : {kInset, kSide - kInset}) rd = std::min(rd, glm::length(vec2(lx - rx, ly - edgeY)));
    for (float edgeX : {kInset, kSide - kInset}) rd = std::min(rd, glm::length(vec2(lx - edgeX, ly - ry)));
    const float rivet = Cover(rd - kRivetR, c.aa);
    if (rivet > 0.0f) {
      const float dome = std::sqrt(Clamp01(1.0f - (rd / kRivetR) * (rd / kRivetR)));
      col = Mix(col, rivetCol * (0.75f + 0.35f * dome), rivet);
      h += 0.6f * dome * rivet;
    }
    // Vent slots across the middle of one panel.
    if (i * kPanels + j == vent) {
      const float sx = lx / kSide - 0.5f;
      const float sy = (ly / kSide - 0.3f) / 0.4f;
      if (sy > -0.1f && sy < 1.1f && std::fabs(sx) < 0.4f) {
        const float slotY = (Frac(sy * 5.0f) - 0.5f) * 0.4f * kSide / 5.0f;  // texture units from the slot's middle
        const vec2 d(std::max(0.0f, std::fabs(sx) * kSide - 0.3f * kSide), std::fabs(slotY));
        const float inRange = (sy > 0.0f && sy < 1.0f) ? 1.0f : 0.0f;
        const float slot = Cover(glm::length(d) - 0.012f, c.aa) * inRange;
        col = Mix(col, slotCol, slot);
        h -= 0.9f * slot;
      }
    }
    const float grime = Smooth(-0.2f, 0.4f, tn::Fbm(u, v, 6, 6, 3, sGrime));
    col *= 1.0f - 0.3f * (1.0f - Smooth(0.0f, 0.05f, e)) * grime - 0.08f * grime;
    const float scratchN = tn::Noise((u + 2.0f * v) * 14.0f, (2.0f * u - v) * 2.0f, 14, 2, sScratch);
    const float scratchMask = Smooth(0.1f, 0.4f, tn::Noise(u * 6.0f, v * 6.0f, 6, 6, sScratch + 1u));
    col *= 1.0f + 0.15f * Smooth(0.985f, 0.998f, 1.0f - std::fabs(scratchN)) * scratchMask;
    const float seam = Line(e, 0.0025f, c.aa);
    col = Mix(col, seamCol, seam);
    h -= 0.5f * seam;
    return Texel{col, h};
  });
}

// Retro bowling-alley carpet: confetti of rings, triangles and squiggles on dark indigo pile.
void Carpet(Canvas& c, uint32_t seed) {
  constexpr int kCells = 6;
  const uint32_t sA = tn::SubSeed(seed, 1), sB = tn::SubSeed(seed, 2), sPile = tn::SubSeed(seed, 3);
  const vec3 pile = Hex(0x161330);
  const vec3 palette[5] = {Hex(0x2aa9a4), Hex(0xcc4a88), Hex(0xdcb540), Hex(0x7a5ccc), Hex(0xd97a3a)};
  const float aa = c.aa * kCells * 1.5f;  // carpet pile blurs the edges a little
  // One shape per cell of a grid; `offset` shifts the grid half a cell for the second scatter.
  auto shape = [&](float u, float v, float offset, uint32_t s, bool small, vec3& colour) {
    const float x = u * kCells + offset;
    const float y = v * kCells + offset;
    const int i = WrapIndex(static_cast<int>(std::floor(x)), kCells);
    const int j = WrapIndex(static_cast<int>(std::floor(y)), kCells);
    const uint32_t h = tn::Hash(i, j, s);
    const vec2 jitter((static_cast<float>(h & 255u) / 255.0f - 0.5f) * 0.16f,
                      (static_cast<float>((h >> 8) & 255u) / 255.0f - 0.5f) * 0.16f);
    const vec2 p = Rotate(vec2(Frac(x) - 0.5f, Frac(y) - 0.5f) - jitter, static_cast<float>((h >> 16) & 255u) / 255.0f * kTau);
    colour = palette[(h >> 24) % 5u];
    const uint32_t kind = (h >> 28) & 3u;
    float sd;
    if (small) {
      sd = kind < 2 ? glm::length(p) - 0.06f : Star5(p, 0.12f, 0.5f);
    } else if (kind == 0) {
      sd = std::fabs(glm::length(p) - 0.2f) - 0.035f;
    } else if (kind == 1) {
      sd = std::fabs(Triangle(p, 0.22f)) - 0.03f;
    } else if (kind == 2) {
      const float x0 = std::max(-0.28f, std::min(0.28f, p.x));
      const float yc = 0.08f * std::sin(x0 / 0.28f * kTau);
      sd = glm::length(vec2(p.x - x0, p.y - yc)) - 0.035f;
    } else {
      sd = glm::length(vec2(std::max(0.0f, std::fabs(p.x) - 0.22f), p.y)) - 0.04f;  // a short bar
    }
    return Cover(sd, aa);
  };
  Fill(c, [&](float u, float v) {
    const float fibre = tn::Noise(u * 180.0f, v * 180.0f, 180, 180, sPile) + 0.5f * tn::Noise(u * 90.0f, v * 90.0f, 90, 90, sPile + 1u);
    vec3 col = pile * (1.0f + 0.25f * tn::Fbm(u, v, 4, 4, 3, sPile + 2u));
    vec3 ca, cb;
    const float a = shape(u, v, 0.0f, sA, false, ca);
    const float b = shape(u, v, 0.5f, sB, true, cb);
    col = Mix(col, ca, a);
    col = Mix(col, cb, b);
    col *= 1.0f + 0.14f * fibre;
    return Texel{col, fibre + 0.3f * std::max(a, b)};
  });
}

// Running-bond brick: each brick its own red, speckled and a little burnt at the arrises, in grey mortar.
void Brick(Canvas& c, uint32_t seed) {
  constexpr int kAcross = 4;
  constexpr int kRows = 8;
  const uint32_t sBrick = tn::SubSeed(seed, 1), sFace = tn::SubSeed(seed, 2), sMortar = tn::SubSeed(seed, 3),
                 sSpeck = tn::SubSeed(seed, 4);
  const vec3 reds[5] = {Hex(0x8e3b2a), Hex(0xa3492f), Hex(0x7b3426), Hex(0x9b5238), Hex(0x6c3023)};
  const vec3 mortar = Hex(0xa39b8e), speckCol = Hex(0x3d2a22);
  Fill(c, [&](float u, float v) {
    const float ry = Frac(v + 0.5f / kRows) * kRows;  // brick faces, not mortar, on the wrap
    const int j = std::min(kRows - 1, static_cast<int>(ry));
    const float ly = ry - static_cast<float>(j);
    const float bx = u * kAcross + ((j & 1) ? 0.75f : 0.25f);
    const int i = WrapIndex(static_cast<int>(std::floor(bx)), kAcross);
    const float lx = Frac(bx);
    const float e = std::min(std::min(lx, 1.0f - lx) / kAcross, std::min(ly, 1.0f - ly) / kRows);
    const float face = tn::Fbm(u, v, 8, 8, 4, sFace);
    const float grit = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, sMortar);
    const float m = 0.0075f + 0.0025f * tn::Noise(u * 24.0f, v * 24.0f, 24, 24, sMortar + 1u);
    const float brickCover = Cover(m - e, c.aa);
    const uint32_t h = tn::Hash(i, j, sBrick);
    vec3 col = reds[h % 5u] * (0.9f + 0.2f * static_cast<float>((h >> 8) & 255u) / 255.0f);
    col *= 1.0f + 0.18f * face + 0.06f * grit;
    col *= 1.0f - 0.2f * (1.0f - Smooth(m, m + 0.018f, e));
    const tn::CellSample sp = tn::OwnCell(u, v, 64, 64, sSpeck);
    if ((sp.id & 255u) < 70u) col = Mix(col, speckCol, Smooth(0.25f, 0.08f, sp.f1) * 0.6f);
    const vec3 mortarCol = mortar * (1.0f + 0.14f * grit + 0.06f * face);
    col = Mix(col, mortarCol, 1.0f - brickCover);
    const float hb = Smooth(m, m + 0.012f, e) + 0.12f * face;
    return Texel{col, Mix(hb, 0.1f * grit, 1.0f - brickCover)};
  });
}

void Concrete(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5);
  const vec3 dark = Hex(0x7c7a74), light = Hex(0x9e9b94), pitCol = Hex(0x4c4a45);
  Fill(c, [&](float u, float v) {
    const float blotch = tn::Fbm(u, v, 3, 3, 5, s1);
    const float fine = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, s2) + 0.5f * tn::Noise(u * 200.0f, v * 200.0f, 200, 200, s2 + 1u);
    vec3 col = Mix(dark, light, Smooth(-0.4f, 0.4f, blotch)) * (1.0f + 0.06f * fine);
    col *= 1.0f - 0.12f * Smooth(0.2f, 0.55f, tn::Fbm(u, v, 2, 2, 4, s3));
    const tn::CellSample agg = tn::OwnCell(u, v, 64, 64, s5);
    if ((agg.id & 255u) < 50u) col *= 1.0f + 0.07f * Smooth(0.25f, 0.1f, agg.f1);
    const tn::CellSample pits = tn::OwnCell(u, v, 40, 40, s4);
    float pit = 0.0f;
    if ((pits.id & 255u) < 80u) pit = Smooth(0.16f, 0.06f, pits.f1);
    col = Mix(col, pitCol, pit * 0.8f);
    return Texel{col, 0.25f * fine + 0.2f * blotch - pit};
  });
}

// Palm trunk: a lattice of old leaf bases, each a diamond rising to a fibrous cut lip at its top.
void PalmBark(Canvas& c, uint32_t seed) {
  constexpr int kAround = 4;
  constexpr int kUp = 6;
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 crevice = Hex(0x2a1f16), body = Hex(0x6b5439), lip = Hex(0xa08663), grey = Hex(0x8a8276);
  Fill(c, [&](float u, float v) {
    const float warp = 0.15f * tn::Fbm(u, v, 4, 4, 3, s1);
    const float a = kAround * u + kUp * v + warp;
    const float b = -kAround * u + kUp * v + warp;
    const float la = Frac(a);
    const float lb = Frac(b);
    const float rise = (la + lb) * 0.5f;  // 0 at a base's bottom corner, 1 at its top
    const float edge = std::min(std::min(la, 1.0f - la), std::min(lb, 1.0f - lb));
    const float fibre = tn::Noise(u * 96.0f, v * 10.0f, 96, 10, s2) + 0.5f * tn::Noise(u * 160.0f, v * 24.0f, 160, 24, s2 + 1u);
    const float wear = tn::Fbm(u, v, 3, 3, 3, s3);
    vec3 col = Mix(body, lip, Smooth(0.55f, 0.95f, rise));
    col = Mix(col, grey, Smooth(0.0f, 0.4f, wear) * 0.4f);
    col *= 1.0f + 0.16f * fibre;
    const float groove = 1.0f - Smooth(0.0f, 0.12f, edge);
    col = Mix(col, crevice, groove * (1.0f - 0.5f * Smooth(0.5f, 1.0f, rise)));
    const float h = std::pow(rise, 0.8f) * Smooth(0.0f, 0.1f, edge) + 0.12f * fibre;
    return Texel{col, h};
  });
}

// Foliage: overlapping leaves of several greens, each with a midrib, the lower ones in shade.
void Leaves(Canvas& c, uint32_t seed) {
  constexpr int kCells = 7;
  constexpr int kPerCell = 2;
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2);
  const vec3 greens[4] = {Hex(0x2f5e22), Hex(0x4c8a2e), Hex(0x6a9a3a), Hex(0x386b3c)};
  const vec3 shade = Hex(0x12200d), ribCol = Hex(0x9cbf6a);
  const StrokeField leaves = Scatter(kCells, kPerCell, s1);
  Fill(c, [&](float u, float v) {
    const float x = u * kCells;
    const float y = v * kCells;
    constexpr float kLength = 0.75f, kWidth = 0.26f;
    auto halfWidth = [](float along) {
      const float a = along / kLength;
      return kWidth * (1.0f - a * a) * (1.0f - 0.25f * a);
    };
    const StrokeHit hit = TopStroke(leaves, x, y, [&](float along, float across) {
      return std::fabs(along) < kLength && std::fabs(across) < halfWidth(along);
    });
    const float bestZ = hit.found ? hit.stroke->z : -1.0f;
    const float bestS = hit.along / kLength;
    const float bestT = hit.across;
    const float bestW = hit.found ? halfWidth(hit.along) : 1.0f;
    const uint32_t bestH = hit.found ? hit.stroke->hash : 0u;
    const float ground = tn::Fbm(u, v, 8, 8, 3, s2);
    if (bestZ < 0.0f) return Texel{shade * (1.0f + 0.3f * ground), 0.0f};
    const float across = std::fabs(bestT) / bestW;  // 0 on the midrib, 1 at the edge
    vec3 col = greens[bestH % 4u] * (0.85f + 0.3f * (bestS * 0.5f + 0.5f));
    col *= 0.55f + 0.45f * bestZ;  // leaves underneath sit in the shade of those above
    col *= 1.0f - 0.18f * across * across;
    const float veins = Smooth(0.85f, 1.0f, std::fabs(std::sin((bestS * 6.0f + across * 2.5f) * kPi)));
    col *= 1.0f + 0.08f * veins * (1.0f - across);
    const float rib = Line(std::fabs(bestT), 0.018f, c.aa * kCells) * (1.0f - Smooth(0.7f, 1.0f, std::fabs(bestS)));
    col = Mix(col, ribCol * (0.55f + 0.45f * bestZ), rib * 0.7f);
    col *= 1.0f + 0.08f * ground;
    const float h = 0.5f * bestZ + 0.35f * (1.0f - across * across) - 0.15f * rib;
    return Texel{col, h};
  });
}

// A white dot for particles: alpha falls smoothly from the middle to nothing at the edge.
void SoftParticle(Canvas& c, uint32_t) {
  Fill(c, [&](float u, float v) {
    const float r = glm::length(vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    const float t = Clamp01(1.0f - r);
    return Texel{vec3(1.0f), 0.0f, t * t * (3.0f - 2.0f * t)};
  });
}

// Tileable soft cloud: white, its shape all in the alpha.
void Cloud(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2);
  Fill(c, [&](float u, float v) {
    const float w = tn::Fbm(u, v, 3, 3, 3, s1);
    const float n = tn::Fbm(u + 0.08f * w, v + 0.08f * w, 3, 3, 6, s2);
    return Texel{vec3(1.0f), n, Smooth(-0.1f, 0.38f, n)};
  });
}

// ---------------------------------------------------------------------------------------------
// The recipes by name: `depth` is how tall a height of 1 stands, in texture widths, for the normal map.

struct Recipe {
  const char* name;
  void (*paint)(Canvas&, uint32_t);
  float depth;
};

constexpr Recipe kRecipes[] = {
    {"Brown Marble", BrownMarble, 0.002f},
    {"Gloss Orange Metal", GlossOrangeMetal, 0.001f},
    {"Wood Plank", WoodPlank, 0.003f},
    {"Floral Design", FloralDesign, 0.004f},
    {"Yellow Metal Stripes", YellowMetalStripes, 0.003f},
    {"Old Wood", OldWood, 0.006f},
    {"Gloss Yellow Metal", GlossYellowMetal, 0.0006f},
    {"Star Tile", StarTile, 0.005f},
    {"Pin White", PinWhite, 0.002f},
    {"Pin Gold", PinGold, 0.002f},
    {"Pin Silver", PinSilver, 0.002f},
    {"Pin Striped", PinStriped, 0.002f},
    {"Pin Stars", PinStars, 0.002f},
    {"Ball Solid Red", BallSolidRed, 0.002f},
    {"Ball Solid Blue", BallSolidBlue, 0.002f},
    {"Ball Solid Green", BallSolidGreen, 0.002f},
    {"Ball Solid Black", BallSolidBlack, 0.002f},
    {"Ball Solid Purple", BallSolidPurple, 0.002f},
    {"Ball Swirl Blue", BallSwirlBlue, 0.002f},
    {"Ball Swirl Red", BallSwirlRed, 0.002f},
    {"Ball Swirl Green", BallSwirlGreen, 0.002f},
    {"Ball Swirl Purple", BallSwirlPurple, 0.002f},
    {"Ball Sparkle", BallSparkle, 0.002f},
    {"Ball Galaxy", BallGalaxy, 0.0f},
    {"Ball Stripes", BallStripes, 0.0f},
    {"Ball Camo", BallCamo, 0.0f},
    {"Ball Flames", BallFlames, 0.0f},
    {"Sand", Sand, 0.004f},
    {"Grass", Grass, 0.004f},
    {"Water", Water, 0.012f},
    {"Rock", Rock, 0.008f},
    {"Snow", Snow, 0.006f},
    {"Metal Panel", MetalPanel, 0.004f},
    {"Carpet", Carpet, 0.002f},
    {"Brick", Brick, 0.006f},
    {"Concrete", Concrete, 0.003f},
    {"Palm Bark", PalmBark, 0.008f},
    {"Leaves", Leaves, 0.005f},
    {"Soft Particle", SoftParticle, 0.0f},
    {"Cloud", Cloud, 0.004f},
};

const Recipe* FindRecipe(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

// FNV-1a of the name: each texture gets its own stable seed, the same on every machine and run.
uint32_t SeedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char ch : name) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

uint8_t ToByte(float x) { return static_cast<uint8_t>(Clamp01(x) * 255.0f + 0.5f); }

Image ColourImage(const Canvas& c) {
  Image img(c.size, c.size);
  for (size_t k = 0; k < c.colour.size(); ++k) {
    uint8_t* p = &img.rgba[k * 4];
    p[0] = ToByte(c.colour[k].x);
    p[1] = ToByte(c.colour[k].y);
    p[2] = ToByte(c.colour[k].z);
    p[3] = ToByte(c.alpha[k]);
  }
  return img;
}

// Tangent-space normals from the height field by central differences that wrap round the edges,
// with +x along u and +y along v (towards row 0).
Image NormalImage(const Canvas& c, float depth) {
  const int n = c.size;
  Image img(n, n);
  const float scale = depth * static_cast<float>(n) * 0.5f;
  auto h = [&](int x, int y) { return c.height[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)]; };
  for (int y = 0; y < n; ++y) {
    const int up = (y + n - 1) % n;
    const int down = (y + 1) % n;
    for (int x = 0; x < n; ++x) {
      const int left = (x + n - 1) % n;
      const int right = (x + 1) % n;
      const float du = (h(right, y) - h(left, y)) * scale;
      const float dv = (h(x, up) - h(x, down)) * scale;
      const vec3 normal = glm::normalize(vec3(-du, -dv, 1.0f));
      uint8_t* p = img.at(x, y);
      p[0] = ToByte(normal.x * 0.5f + 0.5f);
      p[1] = ToByte(normal.y * 0.5f + 0.5f);
      p[2] = ToByte(normal.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

bool TextureLibrary::Knows(const std::string& name) { return FindRecipe(name) != nullptr; }

std::vector<std::string> TextureLibrary::Names() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

std::shared_ptr<const TextureSet> TextureLibrary::Get(const std::string& name) {
  if (!Knows(name)) return nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = made_.find(name);
    if (it != made_.end()) return it->second;
  }
  // Made outside the lock so several textures can be made at once; should two threads make the
  // same one, the first kept is the one everybody gets.
  auto made = std::make_shared<const TextureSet>(Make(name, size_));
  std::lock_guard<std::mutex> lock(mutex_);
  return made_.emplace(name, std::move(made)).first->second;
}

void TextureLibrary::Prepare(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& n : names)
      if (Knows(n) && !made_.count(n) && std::find(missing.begin(), missing.end(), n) == missing.end())
        missing.push_back(n);
  }
  if (missing.size() < 2) {
    for (const std::string& n : missing) Get(n);
    return;
  }
  unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(missing.size())));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < missing.size(); k = next++) Get(missing[k]);
  };
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < workers; ++i) {
    try {
      pool.emplace_back(work);
    } catch (const std::exception&) {
      break;  // no more threads to be had (memory runs short): this one takes its share
    }
  }
  work();
  for (std::thread& t : pool) t.join();
}

TextureSet TextureLibrary::Make(const std::string& name, int size) {
  TextureSet set;
  set.name = name;
  const Recipe* recipe = FindRecipe(name);
  if (recipe == nullptr || size < 1 || size > kMaxSize) return set;
  Canvas canvas(size);
  recipe->paint(canvas, SeedOf(name));
  set.albedo = ColourImage(canvas);
  set.normal = NormalImage(canvas, recipe->depth);
  return set;
}

}  // namespace engine
