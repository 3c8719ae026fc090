// The finishes of the pins and the balls the player can choose.
#include "content/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/Meshes.h"
#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

using namespace engine::texture_canvas;
namespace tn = engine::texture_noise;

// Pin finishes. The pin's v runs from the base (0) to the crown (1) along its outline, u round it.

// The two neck stripes of a classic pin, 0.4 in wide either side of the narrowest point at 10 in
// (of 15), placed through the mesh's own outline so they sit on the neck exactly.
struct NeckStripes {
  float lowFrom, lowTo, highFrom, highTo;
};
const NeckStripes& Neck() {
  static const NeckStripes neck{content::PinTextureV(9.45f / 15.0f), content::PinTextureV(9.85f / 15.0f),
                                content::PinTextureV(10.15f / 15.0f), content::PinTextureV(10.55f / 15.0f)};
  return neck;
}
float NeckBands(float v, float aa) {
  const NeckStripes& n = Neck();
  return std::max(Band(v, n.lowFrom, n.lowTo, aa), Band(v, n.highFrom, n.highTo, aa));
}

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
// Gloss black lacquer with gold neck bands.
void PinBlack(Canvas& c, uint32_t seed) { PinFinish(c, seed, Hex(0x141418), Hex(0x34343c), Hex(0xd8a83c), 0.0f); }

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
    const float star = Cover(Star5(q, size * 0.5f, 0.45f), c.aa * 8.0f) * (1.0f - Band(v, Neck().lowFrom - 0.02f, Neck().highTo + 0.02f, c.aa));
    col = Mix(col, ((cs.id >> 16) & 1u) ? gold : white, star);
    h = Mix(h, 0.3f, star);
    const float bands = NeckBands(v, c.aa);
    col = Mix(col, red, bands);
    h = Mix(h, 0.3f, bands);
    return Texel{col, h};
  });
}

// Ball finishes. Every ball but the disk's ring is painted on the ball mesh's atlas (see
// content::BallMesh) as a pattern of the direction from the ball's centre: it runs on unbroken
// over the cube's edges and nothing gathers at a pole. Sizes are in units of the ball's radius;
// FromCells turns "n cells round the equator" into a lattice frequency: half of them show across
// the ball's face, two radii wide.

constexpr float FromCells(float n) { return n / 4.0f; }

int FloorInt(float x) {
  const int i = static_cast<int>(x);
  return x < static_cast<float>(i) ? i - 1 : i;
}

uint32_t Lattice(int x, int y, int z, uint32_t seed) {
  return tn::Mix(static_cast<uint32_t>(x) * 0x8da6b343u + static_cast<uint32_t>(y) * 0xd8163841u +
               static_cast<uint32_t>(z) * 0xcb1ab31fu + seed * 0x9e3779b9u);
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Gradient noise in space, about -1..1 like the canvas's flat noise.
float Noise3(const vec3& p, uint32_t seed) {
  // The twelve edges of a cube and four of them again: an even spread with a cheap pick.
  static constexpr float kGrad[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                         {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                         {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};
  const int ix = FloorInt(p.x), iy = FloorInt(p.y), iz = FloorInt(p.z);
  const vec3 t = p - vec3(static_cast<float>(ix), static_cast<float>(iy), static_cast<float>(iz));
  float corner[8];
  for (int k = 0; k < 8; ++k) {
    const int dx = k & 1, dy = (k >> 1) & 1, dz = k >> 2;
    const float* g = kGrad[Lattice(ix + dx, iy + dy, iz + dz, seed) >> 28];
    corner[k] = g[0] * (t.x - static_cast<float>(dx)) + g[1] * (t.y - static_cast<float>(dy)) +
                g[2] * (t.z - static_cast<float>(dz));
  }
  const float sx = Fade(t.x), sy = Fade(t.y), sz = Fade(t.z);
  const float x00 = Mix(corner[0], corner[1], sx), x10 = Mix(corner[2], corner[3], sx);
  const float x01 = Mix(corner[4], corner[5], sx), x11 = Mix(corner[6], corner[7], sx);
  return Mix(Mix(x00, x10, sy), Mix(x01, x11, sy), sz);
}

// A fractal sum of `octaves` layers, the first `frequency` lattice cells per unit, normalised to
// about -1..1 like the canvas's Fbm.
float Fbm3(const vec3& p, float frequency, int octaves, uint32_t seed, float gain = 0.5f) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  vec3 q = p * frequency;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * Noise3(q, seed + static_cast<uint32_t>(o) * 0x632be5abu);
    total += weight;
    weight *= gain;
    // Each layer turned and shifted a little so the lattices of the layers do not line up.
    q = vec3(q.y * 1.6f + 0.3f * q.z + 17.1f, q.z * 1.6f - 0.3f * q.x + 5.3f, q.x * 1.6f + 0.3f * q.y + 11.7f) * 1.25f;
  }
  return sum / total;
}

struct BallCell {
  float f1 = 1e9f;  // distance on the ball to the nearest point, in cells
  uint32_t id = 0;  // that point's hash
};

// Jittered points in space seen on the ball: each point is carried out along its direction onto
// the ball's surface, so a speck is round wherever it lands. `own` looks in the spot's own cell
// only (a ninth of the cost, for specks smaller than a quarter of a cell).
BallCell Cells3(const vec3& p, float frequency, uint32_t seed, bool own = false) {
  const vec3 q = p * frequency;
  const float radius = glm::length(q);
  const int ix = FloorInt(q.x), iy = FloorInt(q.y), iz = FloorInt(q.z);
  const int reach = own ? 0 : 1;
  BallCell best;
  for (int dz = -reach; dz <= reach; ++dz) {
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const uint32_t h = Lattice(ix + dx, iy + dy, iz + dz, seed);
        const float jitter = own ? 0.5f : 1.0f, from = own ? 0.25f : 0.0f;
        const vec3 point(static_cast<float>(ix + dx) + from + jitter * static_cast<float>(h & 1023u) / 1023.0f,
                         static_cast<float>(iy + dy) + from + jitter * static_cast<float>((h >> 10) & 1023u) / 1023.0f,
                         static_cast<float>(iz + dz) + from + jitter * static_cast<float>((h >> 20) & 1023u) / 1023.0f);
        const float len = glm::length(point);
        if (len < 1e-6f) continue;
        const float d = glm::length(q - point * (radius / len));
        if (d < best.f1) best = BallCell{d, tn::Mix(h ^ 0x5bd1e995u)};
      }
    }
  }
  return best;
}

// One texel of the atlas in units of the ball's radius (a face's quarter turn over a third of the
// texture): the width of an anti-aliased edge.
float BallTexel(const Canvas& c) { return 0.5f * kPi / (static_cast<float>(c.size) / 3.0f); }

template <class Paint>
void FillBall(Canvas& c, Paint&& paint) {
  Fill(c, [&](float u, float v) { return paint(content::BallAtlasDirection(vec2(u, v))); });
}

void BallSolid(Canvas& c, uint32_t seed, const vec3& base) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 light = base * 1.4f + vec3(0.09f);
  const vec3 deep = base * 0.7f;
  FillBall(c, [&](const vec3& p) {
    const float wu = Fbm3(p, FromCells(4), 3, s1);
    const float pearl = Fbm3(p + vec3(wu), FromCells(4), 4, s2);
    const float speck = Noise3(p * FromCells(256), s3);
    vec3 col = pearl > 0.0f ? Mix(base, light, Smooth(0.0f, 0.6f, pearl) * 0.25f) : Mix(base, deep, Smooth(0.0f, 0.6f, -pearl) * 0.3f);
    col *= 1.0f + 0.025f * speck;
    return Texel{col, 0.0f};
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
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6), s7 = tn::SubSeed(seed, 7), s8 = tn::SubSeed(seed, 8);
  FillBall(c, [&](const vec3& p) {
    // Noise warped by noise warped by noise: the flowing folds of poured resin.
    const vec3 q(Fbm3(p, FromCells(4), 3, s1), Fbm3(p, FromCells(4), 3, s2), Fbm3(p, FromCells(4), 3, s7));
    const vec3 pq = p + 1.2f * q;
    const vec3 r(Fbm3(pq, FromCells(4), 3, s3), Fbm3(pq, FromCells(4), 3, s4), Fbm3(pq, FromCells(4), 3, s8));
    const float n = Fbm3(p + 1.5f * r, FromCells(2), 4, s5);
    const float t = Clamp01(0.5f + 1.6f * n);
    vec3 col = Mix(deep, mid, Smooth(0.3f, 0.6f, t));
    const float veins = std::pow(1.0f - std::fabs(std::sin(12.0f * n + 5.0f * r.x)), 6.0f);
    col = Mix(col, light, std::max(Smooth(0.74f, 0.9f, t), veins * Smooth(0.2f, 0.5f, t) * 0.75f));
    col = Mix(col, deep * 0.7f, Smooth(0.3f, 0.6f, std::fabs(q.x - r.y)) * 0.35f);
    col *= 1.0f + 0.04f * Noise3(p * FromCells(96), s6);
    return Texel{col, 0.0f};
  });
}

void BallSwirlBlue(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x0a1a4e), Hex(0x2a64c4), Hex(0xb7d4f0)); }
void BallSwirlRed(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x3e0610), Hex(0xb81c24), Hex(0xee8a3e)); }
void BallSwirlGreen(Canvas& c, uint32_t s) { BallSwirl(c, s, Hex(0x062a18), Hex(0x1c8a48), Hex(0xb0d880)); }

// The purple swirl dresses the Amethyst Disk's outer ring, a torus with u round the ring and v
// round the tube, so it stays painted flat: noise with twice the cells along u.
void RingSwirl(Canvas& c, uint32_t seed, const vec3& deep, const vec3& mid, const vec3& light) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6);
  Fill(c, [&](float u, float v) {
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

void BallSwirlPurple(Canvas& c, uint32_t s) { RingSwirl(c, s, Hex(0x220840), Hex(0x7430a8), Hex(0xe07cc4)); }

// Glitter in dark resin: a cloud of tiny flecks, a few catching the light.
void BallSparkle(Canvas& c, uint32_t seed) {
  const uint32_t sBase = tn::SubSeed(seed, 1), sFine = tn::SubSeed(seed, 2), sBig = tn::SubSeed(seed, 3);
  const vec3 base = Hex(0x111427), baseLight = Hex(0x1d2144);
  const vec3 tints[4] = {Hex(0xdfe6f0), Hex(0xe6c76a), Hex(0x7aa6ff), Hex(0xb890ff)};
  FillBall(c, [&](const vec3& p) {
    vec3 col = Mix(base, baseLight, Clamp01(0.5f + Fbm3(p, FromCells(4), 3, sBase)));
    const BallCell fine = Cells3(p, FromCells(96), sFine, true);
    const float fb = static_cast<float>(fine.id & 255u) / 255.0f;
    const float fineGlint = Smooth(0.25f, 0.05f, fine.f1) * fb * fb;
    col += tints[(fine.id >> 8) & 3u] * fineGlint * 0.8f;
    const BallCell big = Cells3(p, FromCells(40), sBig);
    const float bb = static_cast<float>(big.id & 255u) / 255.0f;
    const float bigGlint = Smooth(0.22f, 0.0f, big.f1) * (bb > 0.7f ? 1.0f : 0.0f);
    col += tints[(big.id >> 8) & 3u] * bigGlint;
    return Texel{col, 0.0f};
  });
}

// Deep space: a dark field, nebula clouds of violet, blue and rose, and stars of a few sizes.
void BallGalaxy(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4),
                 s5 = tn::SubSeed(seed, 5), s6 = tn::SubSeed(seed, 6), s7 = tn::SubSeed(seed, 7);
  const vec3 space = Hex(0x05040c), violet = Hex(0x5e2a96), blue = Hex(0x1e56b8), rose = Hex(0xd2508e);
  FillBall(c, [&](const vec3& p) {
    const vec3 w(Fbm3(p, FromCells(4), 2, s1), Fbm3(p, FromCells(4), 2, s2), Fbm3(p, FromCells(4), 2, s7));
    const float n1 = Fbm3(p + 1.2f * w, FromCells(2), 5, s3);
    const float n2 = Fbm3(p + 1.0f * vec3(w.y, w.z, w.x), FromCells(4), 4, s4);
    const float a = Smooth(-0.05f, 0.45f, n1);
    const float b = Smooth(0.0f, 0.5f, n2);
    vec3 col = space + violet * (a * 0.75f) + blue * (b * 0.5f) + rose * (a * b * 0.9f);
    col *= 0.8f + 0.4f * Smooth(-0.4f, 0.4f, n2 + 0.5f * n1);
    const BallCell small = Cells3(p, FromCells(128), s5, true);
    const float sb = static_cast<float>(small.id & 255u) / 255.0f;
    float stars = std::exp(-small.f1 * small.f1 * 40.0f) * sb * sb * sb;
    const BallCell big = Cells3(p, FromCells(16), s6);
    if ((big.id & 255u) > 150u) {
      const float d = big.f1;
      stars += std::exp(-d * d * 900.0f) + 0.25f * std::exp(-d * d * 60.0f);
    }
    const vec3 tint = ((small.id >> 8) & 1u) ? vec3(0.85f, 0.9f, 1.0f) : vec3(1.0f, 0.95f, 0.85f);
    col += tint * stars;
    return Texel{col, 0.0f};
  });
}

// Navy, white and red bands wrapping the ball on a slant, each gently waved: the bands follow a
// smooth function of the direction, so they close round the ball without a knot anywhere.
void BallStripes(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1);
  const vec3 navy = Hex(0x17244a), white = Hex(0xebe8e0), red = Hex(0xb3242c);
  const vec3 axis = glm::normalize(vec3(0.35f, 1.0f, 0.2f));
  const vec3 across = glm::normalize(glm::cross(axis, vec3(0.0f, 0.0f, 1.0f)));
  const vec3 third = glm::cross(axis, across);
  constexpr float kBands = 1.6f;  // repeats per radius along the axis
  const float aa = BallTexel(c) * kBands * 1.3f;
  FillBall(c, [&](const vec3& p) {
    const float x = glm::dot(p, across), y = glm::dot(p, third);
    const float f = Frac(kBands * glm::dot(p, axis) + 0.12f * (3.0f * x * x * y - y * y * y));
    vec3 col = navy;
    col = Mix(col, white, Band(f, 0.05f, 0.25f, aa));
    col = Mix(col, red, Band(f, 0.31f, 0.43f, aa));
    col = Mix(col, white, Band(f, 0.49f, 0.53f, aa));
    col *= 1.0f + 0.04f * Fbm3(p, FromCells(4), 3, s1);
    return Texel{col, 0.0f};
  });
}

// Woodland camouflage: khaki ground under green, brown and black blots.
void BallCamo(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4);
  const vec3 khaki = Hex(0x8c8059), green = Hex(0x4b5a32), brown = Hex(0x5f4631), black = Hex(0x1e1f1a);
  const float edge = 0.012f;
  FillBall(c, [&](const vec3& p) {
    vec3 col = khaki;
    col = Mix(col, green, Smooth(-edge, edge, Fbm3(p, FromCells(6), 4, s1) + 0.02f));
    col = Mix(col, brown, Smooth(-edge, edge, Fbm3(p, FromCells(6), 4, s2) - 0.12f));
    col = Mix(col, black, Smooth(-edge, edge, Fbm3(p, FromCells(8), 4, s3) - 0.2f));
    col *= 1.0f + 0.04f * Noise3(p * FromCells(128), s4);
    return Texel{col, 0.0f};
  });
}

// Hot-rod flames licking up from a glowing band below the equator, black above and at the poles.
// The tongues are counted round the ball's axis, which is only ill-defined at the poles, where
// there are no flames; everything else is a pattern in space.
void BallFlames(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 black = Hex(0x0d0c0e), ember = Hex(0x5a0a06), red = Hex(0xb81c0c), orange = Hex(0xf06a14),
             yellow = Hex(0xffc43c), hot = Hex(0xfff1b8);
  FillBall(c, [&](const vec3& p) {
    const float u = Frac(std::atan2(-p.z, p.x) / kTau);
    const float v = 0.5f + std::asin(std::clamp(p.y, -1.0f, 1.0f)) / kPi;
    const float wu = u + 0.03f * Fbm3(p, FromCells(8), 3, s1);
    const float t1 = 0.5f + 0.5f * std::cos(kTau * 6.0f * wu);
    const float t2 = 0.5f + 0.5f * std::cos(kTau * 11.0f * wu + 1.3f);
    const float turb = Fbm3(p, FromCells(8), 4, s2);
    const float base = 0.24f;
    const float top = base + 0.06f + 0.28f * std::pow(t1, 1.6f) + 0.1f * t2 + 0.08f * turb;
    const float heat = 0.85f * Clamp01((top - v) / (top - base + 0.05f));
    const float flame = Smooth(0.0f, 0.06f, heat) * Smooth(0.02f, 0.16f, v + 0.04f * turb);
    vec3 fire = heat < 0.35f ? Mix(red, orange, heat / 0.35f) : heat < 0.75f ? Mix(orange, yellow, (heat - 0.35f) / 0.4f)
                                                                              : Mix(yellow, hot, (heat - 0.75f) / 0.25f);
    fire = Mix(fire, ember, 1.0f - Smooth(0.04f, 0.26f, v + 0.06f * turb));
    vec3 col = black * (1.0f + 0.3f * Fbm3(p, FromCells(4), 3, s3));
    col = Mix(col, fire, flame);
    return Texel{col, 0.0f};
  });
}

}  // namespace

void RegisterPinAndBallTextures(engine::TextureLibrary& library) {
  library.Register("Pin White", PinWhite, 0.002f);
  library.Register("Pin Gold", PinGold, 0.002f);
  library.Register("Pin Silver", PinSilver, 0.002f);
  library.Register("Pin Striped", PinStriped, 0.002f);
  library.Register("Pin Stars", PinStars, 0.002f);
  library.Register("Pin Black", PinBlack, 0.002f);
  library.Register("Ball Solid Red", BallSolidRed, 0.002f);
  library.Register("Ball Solid Blue", BallSolidBlue, 0.002f);
  library.Register("Ball Solid Green", BallSolidGreen, 0.002f);
  library.Register("Ball Solid Black", BallSolidBlack, 0.002f);
  library.Register("Ball Solid Purple", BallSolidPurple, 0.002f);
  library.Register("Ball Swirl Blue", BallSwirlBlue, 0.002f);
  library.Register("Ball Swirl Red", BallSwirlRed, 0.002f);
  library.Register("Ball Swirl Green", BallSwirlGreen, 0.002f);
  library.Register("Ball Swirl Purple", BallSwirlPurple, 0.002f);
  library.Register("Ball Sparkle", BallSparkle, 0.002f);
  library.Register("Ball Galaxy", BallGalaxy, 0.0f);
  library.Register("Ball Stripes", BallStripes, 0.0f);
  library.Register("Ball Camo", BallCamo, 0.0f);
  library.Register("Ball Flames", BallFlames, 0.0f);
}

}  // namespace content
