// The finishes of the pins and the balls the player can choose.
#include "content/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

using namespace engine::texture_canvas;
namespace tn = engine::texture_noise;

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
    const float star = Cover(Star5(q, size * 0.5f, 0.45f), c.aa * 8.0f) * (1.0f - Band(v, 0.65f, 0.8f, c.aa));
    col = Mix(col, ((cs.id >> 16) & 1u) ? gold : white, star);
    h = Mix(h, 0.3f, star);
    const float bands = NeckBands(v, c.aa);
    col = Mix(col, red, bands);
    h = Mix(h, 0.3f, bands);
    return Texel{col, h};
  });
}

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
