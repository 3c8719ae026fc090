// The alleys' own materials: lane boards, marble and metal, wallpaper and tiles.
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

// Alley materials.

// Polished brown marble: a soft, clouded ground of browns with fine, broken veins of pale calcite.
// Most veins are hairlines that fade in and out along their length; a few run stronger and wider.
void BrownMarble(Canvas& c, uint32_t seed) {
  const uint32_t sWarp = tn::SubSeed(seed, 1), sVein = tn::SubSeed(seed, 2), sCloud = tn::SubSeed(seed, 3),
                 sFine = tn::SubSeed(seed, 4), sMask = tn::SubSeed(seed, 5), sHair = tn::SubSeed(seed, 6);
  const vec3 deep = Hex(0x4a2f20), mid = Hex(0x76513a), warm = Hex(0x8a6446), tan = Hex(0xb8956e),
             calcite = Hex(0xd8c3a0);
  Fill(c, [&](float u, float v) {
    const float wx = tn::Fbm(u, v, 2, 3, 3, sWarp);
    const float wy = tn::Fbm(u, v, 2, 3, 3, sWarp + 5u);
    const float cloud = tn::Fbm(u + 0.15f * wy, v + 0.15f * wx, 3, 3, 4, sCloud, 0.55f);
    const float mottle = tn::Noise(u * 10.0f, v * 10.0f, 10, 10, sCloud + 7u);
    // Veins lie on the zero lines of warped, stretched noise; each layer is shown only where its own
    // slow mask lets it through, so the lines break off instead of closing into a web.
    const float n1 = tn::Fbm(u + 0.22f * wx, v + 0.22f * wy, 2, 3, 3, sVein, 0.45f);
    const float n2 = tn::Fbm(u + 0.12f * wy, v - 0.12f * wx, 4, 6, 2, sFine, 0.4f);
    const float n3 = tn::Fbm(u - 0.08f * wx, v + 0.08f * wy, 9, 7, 2, sHair, 0.4f);
    const float m1 = Smooth(0.05f, 0.3f, tn::Noise(u * 3.0f, v * 3.0f, 3, 3, sMask));
    const float m2 = Smooth(-0.1f, 0.25f, tn::Noise(u * 4.0f, v * 4.0f, 4, 4, sMask + 1u));
    // Noise values over their typical slope give distances, so widths are in pixels.
    const float spread = tn::Noise(u * 5.0f, v * 5.0f, 5, 5, sMask + 3u);  // vein width, and where hairlines show
    const float w1 = c.aa * (0.15f + 1.4f * Smooth(0.0f, 0.5f, spread));
    const float major = Line(std::fabs(n1) / 3.0f, w1, c.aa) * m1;
    const float halo = (1.0f - Smooth(0.0f, 0.06f, std::fabs(n1))) * m1;
    const float minor = Line(std::fabs(n2) / 5.5f, 0.4f * c.aa, c.aa) * m2;
    const float hair = Line(std::fabs(n3) / 9.0f, 0.3f * c.aa, c.aa) * Smooth(0.05f, 0.35f, -spread);
    vec3 col = Mix(deep, mid, Smooth(-0.4f, 0.3f, cloud));
    col = Mix(col, warm, Smooth(0.0f, 0.5f, cloud + 0.25f * wx) * 0.6f);
    col *= 1.0f + 0.06f * mottle;
    col = Mix(col, warm, halo * 0.3f);
    col = Mix(col, tan, std::max(minor * (0.25f + 0.3f * Smooth(-0.3f, 0.3f, spread)), hair * 0.2f));
    col = Mix(col, calcite, major * 0.75f);
    return Texel{col, 0.1f * cloud - 0.2f * major - 0.1f * minor};
  });
}

// Polished metal brushed along v, down the lane: fine straight streaks of varied brightness, a
// few longer scores, and soft long bands of sheen across the sheet, as a rolled plate has.
void BrushedMetal(Canvas& c, uint32_t seed, const vec3& base, const vec3& light, float streaks, float sheen) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  Fill(c, [&](float u, float v) {
    const float streak = 0.55f * tn::Noise(u * 128.0f, v * 2.0f, 128, 2, s1) +
                         0.45f * tn::Noise(u * 256.0f, v * 5.0f, 256, 5, s2);
    const float score = Smooth(0.55f, 0.8f, tn::Noise(u * 64.0f, v * 1.0f, 64, 1, s2 + 3u));
    const float broad = 0.75f * tn::Noise(u * 3.0f, 0.5f, 3, 1, s3) + 0.25f * tn::Noise(u * 8.0f, v, 8, 1, s3 + 1u);
    vec3 col = Mix(base, light, Clamp01(0.5f + broad * sheen * 2.0f));
    col *= 1.0f + streaks * streak + 0.6f * streaks * score;
    return Texel{col, 0.5f * streak};
  });
}

void GlossOrangeMetal(Canvas& c, uint32_t seed) { BrushedMetal(c, seed, Hex(0xd4601a), Hex(0xf49a3c), 0.05f, 0.4f); }
void GlossYellowMetal(Canvas& c, uint32_t seed) { BrushedMetal(c, seed, Hex(0xe0b01c), Hex(0xfbd96a), 0.035f, 0.4f); }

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
    const float chip = Smooth(0.5f, 0.56f, chipNoise + 0.2f * (1.0f - Smooth(0.0f, 0.015f, edge)));
    const float scratchN = tn::Noise((2.0f * u + v) * 40.0f, (u - 2.0f * v) * 3.0f, 40, 3, sScratch);
    const float scratch = Smooth(0.965f, 0.995f, 1.0f - std::fabs(scratchN)) *
                          Smooth(0.0f, 0.3f, tn::Noise(u * 5.0f, v * 5.0f, 5, 5, sScratch + 7u));
    vec3 col = Mix(yellow, dark, darkCover);
    col *= 1.0f + 0.05f * brush - 0.12f * Smooth(0.0f, 0.5f, grime);
    col = Mix(col, bare * (1.0f + 0.08f * brush), std::max(chip, scratch * 0.7f));
    return Texel{col, 0.1f * brush - 0.6f * chip - 0.3f * scratch};
  });
}

// Weathered grey-brown planks running along v, down the lane as its boards do, with knots, checks
// along the grain and gaps.
void OldWood(Canvas& c, uint32_t seed) {
  constexpr int kPlanks = 4;
  const uint32_t sPlank = tn::SubSeed(seed, 1), sWeather = tn::SubSeed(seed, 2);
  const vec3 brown = Hex(0x6e5a47), grey = Hex(0x9a9285), darkGrain = Hex(0x4a3d31), knotCol = Hex(0x32271d),
             crackCol = Hex(0x221b15), gapCol = Hex(0x15110d);
  // Drawn with u along the planks, then turned a quarter so they run along v.
  Fill(c, [&](float x, float y) {
    const float u = y, v = x;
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
    vec3 col = Mix(brown, grey, Smooth(-0.3f, 0.35f, weather) * 0.5f + 0.35f * tn::Hash01(p, 4, sPlank));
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

// Glazed dark blue tiles, each with a gold star and a thin gold inset line, set in a fine grey grout.
void StarTile(Canvas& c, uint32_t seed) {
  constexpr int kTiles = 4;
  const uint32_t sGlaze = tn::SubSeed(seed, 1), sGrout = tn::SubSeed(seed, 2), sGold = tn::SubSeed(seed, 3);
  const vec3 blue = Hex(0x1f3b82), blueLight = Hex(0x2b4d9a), grout = Hex(0x8a867d), goldDark = Hex(0xa8772a),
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
    col *= 1.0f + 0.1f * (1.0f - Smooth(0.012f, 0.04f, e));  // the glaze pools lighter at the rounded rim
    const float goldN = tn::Noise(u * 32.0f, v * 32.0f, 32, 32, sGold);
    const vec3 gold = Mix(goldDark, goldLight, Clamp01(0.55f + 0.9f * p.y + 0.25f * goldN));
    const float inset = Line(std::fabs(e - 0.075f), 0.006f, aa);
    const float star = Cover(Star5(p, 0.3f, 0.45f), aa);
    col = Mix(col, gold, std::max(inset, star));
    const float groutCover = Cover(e - 0.012f, aa);
    col = Mix(col, grout * (1.0f + 0.12f * tn::Noise(u * 96.0f, v * 96.0f, 96, 96, sGrout)), groutCover);
    const float h = Smooth(0.008f, 0.04f, e) + 0.25f * star + 0.1f * inset + 0.05f * glaze;
    return Texel{col, h};
  });
}

}  // namespace

void RegisterAlleyTextures(engine::TextureLibrary& library) {
  library.Register("Brown Marble", BrownMarble, 0.002f, kAlleyTextureScale);
  library.Register("Gloss Orange Metal", GlossOrangeMetal, 0.001f, kAlleyTextureScale);
  library.Register("Wood Plank", WoodPlank, 0.003f, kAlleyTextureScale);
  library.Register("Floral Design", FloralDesign, 0.004f, kAlleyTextureScale);
  library.Register("Yellow Metal Stripes", YellowMetalStripes, 0.003f, kAlleyTextureScale);
  library.Register("Old Wood", OldWood, 0.006f, kAlleyTextureScale);
  library.Register("Gloss Yellow Metal", GlossYellowMetal, 0.0006f, kAlleyTextureScale);
  library.Register("Star Tile", StarTile, 0.005f, kAlleyTextureScale);
}

}  // namespace content
