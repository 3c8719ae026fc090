// The scenery round the alleys: beach, grass and sea, rock and snow, hulls, carpet, brick, palms.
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

// Scene dressing.

void Sand(Canvas& c, uint32_t seed) {
  // Each layer draws from its own sub-seed, so the warp, grain, tint and dark specks don't line up
  // with one another.
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3), s4 = tn::SubSeed(seed, 4);
  const vec3 dull = Hex(0xc7ad80), bright = Hex(0xe2d0a6), grainDark = Hex(0x8d7753);
  Fill(c, [&](float u, float v) {
    const float warp = tn::Fbm(u, v, 3, 3, 3, s1);
    // The whole-number factors 7 and 2 make the sine close at the tile's edges; the warp bends the
    // ripple lines and itself repeats over the tile.
    const float r = 0.5f + 0.5f * std::sin(kTau * (7.0f * v + 2.0f * u) + 2.2f * warp);
    // Squaring narrows the crests and widens the troughs: a mid-slope 0.5 drops to 0.25 while 0
    // and 1 stay put.
    const float ripple = r * r;
    // The lattice size passed to Noise matches the factor on u and v (128 with 128, 200 with 200);
    // if the two differ, the grain no longer meets itself at the tile's edge.
    const float grain = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, s2) + 0.5f * tn::Noise(u * 200.0f, v * 200.0f, 200, 200, s2 + 1u);
    vec3 col = Mix(dull, bright, Smooth(-0.4f, 0.4f, tn::Fbm(u, v, 4, 4, 4, s3)));
    col *= (0.93f + 0.08f * ripple) * (1.0f + 0.07f * grain);
    const tn::CellSample g = tn::OwnCell(u, v, 90, 90, s4);
    // The low byte of the cell's id picks about 40 cells in 256 for a dark grain, which fades out
    // between 0.08 and 0.25 from the cell's point.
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
  // Built once before Fill, because every texel must search the same set of blades.
  const StrokeField blades = Scatter(kCells, kPerCell, sBlade);
  Fill(c, [&](float u, float v) {
    const float x = u * kCells;
    const float y = v * kCells;
    const StrokeHit hit = TopStroke(blades, x, y, [](float along, float across) {
      // The allowed half width shrinks in a straight line from root to tip: halfway up, at 0.55,
      // it is 0.07 instead of 0.14.
      return along >= 0.0f && along <= kLength && std::fabs(across) < kWidth * (1.0f - along / kLength);
    });
    // On a miss z becomes -1, which the test below takes as bare under-layer; this relies on a
    // found stroke having a z of zero or more.
    const float bestZ = hit.found ? hit.stroke->z : -1.0f;
    const float bestAlong = hit.along / kLength;
    // Gives 0 on the blade's middle line and about 1 at its edge; the small constant keeps the
    // division finite near the tip, where the width runs out.
    const float bestAcross = hit.found ? std::fabs(hit.across) / (kWidth * (1.0f - bestAlong) + 1e-4f) : 0.0f;
    const uint32_t bestH = hit.found ? hit.stroke->hash : 0u;
    const float clump = tn::Fbm(u, v, 4, 4, 3, sClump);
    const float dryness = Smooth(0.15f, 0.45f, tn::Fbm(u, v, 3, 3, 2, sDry)) * 0.45f;
    if (bestZ < 0.0f) {
      // The axes are turned by 45 degrees, yet a whole step in u or v still moves both coordinates
      // by whole periods (48 and 8), so the strands tile. One minus the absolute noise peaks where
      // the noise crosses zero, which draws thin lines.
      const float a = 1.0f - std::fabs(tn::Noise((u + v) * 48.0f, (v - u) * 8.0f, 48, 8, sUnder));
      const float b = 1.0f - std::fabs(tn::Noise((u - v) * 48.0f, (u + v) * 8.0f, 48, 8, sUnder + 1u));
      const float strands = Smooth(0.5f, 1.0f, std::max(a, b));
      vec3 col = Mix(under * 0.6f, underLight, strands) * (1.0f + 0.2f * clump);
      return Texel{Mix(col, dry * 0.6f, dryness), 0.3f * strands};
    }
    // The tint comes from bits 4 and 5 of the blade's hash, so one blade keeps one green along its
    // length, lighter towards the tip.
    vec3 col = greens[(bestH >> 4) % 4u] * (0.8f + 0.35f * bestAlong);
    col *= 0.7f + 0.4f * bestZ;
    col *= 1.0f + 0.25f * clump - 0.12f * bestAcross * bestAcross;
    col = Mix(col, dry * (0.75f + 0.35f * bestZ), dryness);
    // The under-layer's height tops out at 0.3, so the base of 0.4 lifts even the lowest blade
    // clear of it; the last term rounds the blade across its width.
    return Texel{col, 0.4f + 0.5f * bestZ + 0.2f * (1.0f - bestAcross * bestAcross)};
  });
}

// Sea water: a few long swells in whole-number directions plus choppy fBm; the normal map carries it.
void Water(Canvas& c, uint32_t seed) {
  struct Wave {
    float kx, ky, amp;
  };
  // kx and ky count whole cycles across the tile, so they must stay integers or the swell breaks
  // at the wrap. The amplitudes add up to 0.97, before the chop.
  static constexpr Wave kWaves[] = {{2, 1, 0.30f}, {-1, 3, 0.24f}, {3, -2, 0.18f}, {5, 2, 0.11f}, {-4, 5, 0.08f}, {7, -3, 0.06f}};
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  // The size here and the bound of both loops over the waves are written out as 6, so adding a
  // wave to the table means changing all three.
  float phase[6];
  for (int i = 0; i < 6; ++i) phase[i] = tn::Hash01(i, 0, s1) * kTau;
  const vec3 deep = Hex(0x0c4558), mid = Hex(0x166c7a), crest = Hex(0x3a9aa0), green = Hex(0x1d7a68);
  Fill(c, [&](float u, float v) {
    float h = 0.0f;
    for (int i = 0; i < 6; ++i) h += kWaves[i].amp * std::sin(kTau * (kWaves[i].kx * u + kWaves[i].ky * v) + phase[i]);
    const float chop = tn::Fbm(u, v, 6, 6, 4, s2);
    h += 0.35f * chop;
    // Flat water (h = 0) lands at 0.5; the ramp saturates once h passes about 0.91 either way.
    // Only the colour uses this clamped value, while the height returned is the unclamped h.
    const float t = Clamp01(0.5f + 0.55f * h);
    // Two ramps that meet at mid when t is 0.6; dividing by 0.6 and 0.4 stretches each part to a
    // full 0 to 1, so there is no jump in colour at the join.
    vec3 col = t < 0.6f ? Mix(deep, mid, t / 0.6f) : Mix(mid, crest, (t - 0.6f) / 0.4f);
    col = Mix(col, green, Smooth(-0.2f, 0.4f, tn::Fbm(u, v, 2, 2, 3, s3)) * 0.35f);
    // Faint light lines where the small waves crest.
    const float glint = Smooth(0.8f, 0.95f, tn::Ridged(u + 0.04f * h, v + 0.04f * chop, 5, 5, 2, s3 + 1u));
    // The glint is weakest in the troughs, at a fifth of its strength when t is 0, and reaches
    // full strength from t = 0.8.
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
    // The two warp fields are reused below: they bend the facets, the crevices and the banding,
    // and wx also places the warm tint, so these features follow one another.
    const float wx = tn::Fbm(u, v, 3, 3, 2, s1);
    const float wy = tn::Fbm(u, v, 3, 3, 2, s1 + 9u);
    // With 5 cells to the tile, a warp of 0.07 moves a lookup by about a third of a cell, enough
    // to break up the straight borders between facets.
    const tn::CellSample cs = tn::Cells(u + 0.07f * wx, v + 0.07f * wy, 5, 5, s2);
    const float crackMask = Smooth(-0.2f, 0.2f, tn::Noise(u * 5.0f, v * 5.0f, 5, 5, s2 + 3u));
    // f2 - f1 is zero where two cells meet and grows inwards, so the crack follows the borders;
    // the mask drops it in places, leaving the net of cracks broken.
    const float crack = (1.0f - Smooth(0.0f, 0.035f, cs.f2 - cs.f1)) * crackMask;
    const float detail = tn::Fbm(u, v, 4, 4, 5, s3);
    const float crevice = Smooth(0.75f, 0.95f, tn::Ridged(u + 0.05f * wy, v + 0.05f * wx, 4, 4, 3, s4));
    // One value per facet, taken from its id, so neighbouring facets differ slightly in lightness.
    const float tone = static_cast<float>(cs.id & 255u) / 255.0f;
    vec3 col = Mix(grey, light, Clamp01(0.3f * tone + 0.8f * detail + 0.35f));
    col = Mix(col, warm, Smooth(-0.2f, 0.4f, wx + 0.3f * detail) * 0.45f);
    col *= 1.0f + 0.06f * std::sin(kTau * (3.0f * v + u) + 4.0f * wx + 6.0f * detail);
    col = Mix(col, stain, Smooth(0.25f, 0.5f, tn::Fbm(u, v, 4, 4, 2, s5)) * 0.3f);
    const tn::CellSample fleck = tn::OwnCell(u, v, 72, 72, s6);
    const float fl = Smooth(0.22f, 0.08f, fleck.f1);
    // The id's low byte sorts the cells three ways: 0 to 59 gives a light fleck, 60 to 109 a dark
    // one, and from 110 up the stone stays plain.
    if ((fleck.id & 255u) < 60u) col *= 1.0f + 0.25f * fl;
    else if ((fleck.id & 255u) < 110u) col *= 1.0f - 0.3f * fl;
    // The larger of the two is used, not the sum, so a crack that runs through a crevice isn't
    // darkened twice.
    col = Mix(col, crackCol, std::max(crack * 0.7f, crevice * 0.45f));
    const float h = 0.5f - 0.25f * cs.f1 + 0.5f * detail - 0.5f * crack - 0.4f * crevice;
    return Texel{col, h};
  });
}

// Drifts built from broad and finer fBm. The same height sets both relief and tint, so hollows
// turn bluish and rises white without any lighting; a change to h therefore alters the colour as
// well as the normals.
void Snow(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2), s3 = tn::SubSeed(seed, 3);
  const vec3 shadow = Hex(0xcdd8e8), white = Hex(0xf6f8fb);
  Fill(c, [&](float u, float v) {
    const float h = 0.7f * tn::Fbm(u, v, 3, 3, 5, s1) + 0.3f * tn::Fbm(u, v, 12, 12, 3, s2);
    vec3 col = Mix(shadow, white, Smooth(-0.45f, 0.4f, h));
    col *= 1.0f + 0.015f * tn::Noise(u * 128.0f, v * 128.0f, 128, 128, s3 + 1u);
    const tn::CellSample g = tn::OwnCell(u, v, 80, 80, s3);
    // About 22 cells in 256 hold a sparkle that blends to pure white at the cell's point; it
    // changes the colour only, not the height.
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
  // The hash is reduced to 0 to 3 and compared with i * kPanels + j below, so a given seed always
  // vents the same one of the four panels.
  const int vent = static_cast<int>(tn::Hash(0, 0, sTint) % (kPanels * kPanels));
  const vec3 steel = Hex(0x5f6771), steelLight = Hex(0x7b848e), seamCol = Hex(0x1b1e22), rivetCol = Hex(0xa4adb6),
             slotCol = Hex(0x121417);
  Fill(c, [&](float u, float v) {
    // With a side of 0.5 the shift is 0.25: u = 0 falls in the middle of a panel and the seams lie
    // at 0.25 and 0.75.
    const float pu = Frac(u + 0.5f * kSide);  // panel middles, not seams, on the wrap
    const float pv = Frac(v + 0.5f * kSide);
    // The clamp keeps the index at 0 or 1 even if pu * kPanels should round up to 2.
    const int i = std::min(kPanels - 1, static_cast<int>(pu * kPanels));
    const int j = std::min(kPanels - 1, static_cast<int>(pv * kPanels));
    const float lx = pu - static_cast<float>(i) * kSide;  // within the panel, texture units
    const float ly = pv - static_cast<float>(j) * kSide;
    // Distance to the nearest panel edge, 0 on the seam and 0.25 at the middle; the bevel, the
    // grime and the seam are all drawn from it.
    const float e = std::min(std::min(lx, kSide - lx), std::min(ly, kSide - ly));
    const float brush = tn::Noise(u * 4.0f, v * 160.0f, 4, 160, sBrush);
    vec3 col = Mix(steel, steelLight, tn::Hash01(i, j, sTint)) * (1.0f + 0.04f * brush);
    float h = Smooth(0.002f, 0.012f, e) + 0.03f * brush;
    // Rivets along a line inset from each edge.
    const float step = (kSide - 2.0f * kInset) / static_cast<float>(kRivets - 1);
    // Snaps a position to the nearest of six rivet centres, spaced 0.0912 apart. For t = 0.2, (0.2
    // - 0.022) / 0.0912 is 1.95, which rounds to 2 and gives 0.2044; the clamp holds positions in
    // the margin to the end rivets.
    auto nearestOnLine = [&](float t) {
      const float k = std::min(static_cast<float>(kRivets - 1), std::max(0.0f, std::round((t - kInset) / step)));
      return kInset + k * step;
    };
    float rd = 1.0f;
    const float rx = nearestOnLine(lx);
    const float ry = nearestOnLine(ly);
    // First the two horizontal rows, then the two vertical ones. Corner rivets belong to both,
    // which does no harm because only the smallest distance is kept.
    for (float edgeY : {kInset, kSide - kInset}) rd = std::min(rd, glm::length(vec2(lx - rx, ly - edgeY)));
    for (float edgeX : {kInset, kSide - kInset}) rd = std::min(rd, glm::length(vec2(lx - edgeX, ly - ry)));
    const float rivet = Cover(rd - kRivetR, c.aa);
    if (rivet > 0.0f) {
      // The soft rim can reach slightly past kRivetR, where the term under the root would go
      // negative; the clamp stops that from becoming NaN.
      const float dome = std::sqrt(Clamp01(1.0f - (rd / kRivetR) * (rd / kRivetR)));
      col = Mix(col, rivetCol * (0.75f + 0.35f * dome), rivet);
      h += 0.6f * dome * rivet;
    }
    // Vent slots across the middle of one panel.
    if (i * kPanels + j == vent) {
      const float sx = lx / kSide - 0.5f;
      // Maps the band from 0.3 to 0.7 of the panel's height onto 0 to 1, which the next step
      // divides into five slots.
      const float sy = (ly / kSide - 0.3f) / 0.4f;
      if (sy > -0.1f && sy < 1.1f && std::fabs(sx) < 0.4f) {
        const float slotY = (Frac(sy * 5.0f) - 0.5f) * 0.4f * kSide / 5.0f;  // texture units from the slot's middle
        // Distance to a level segment of half length 0.15, so the slots get round ends. Slots are
        // 0.024 high on a pitch of 0.04, and end at about 0.32 of the panel's side, inside the 0.4
        // limit tested above.
        const vec2 d(std::max(0.0f, std::fabs(sx) * kSide - 0.3f * kSide), std::fabs(slotY));
        const float inRange = (sy > 0.0f && sy < 1.0f) ? 1.0f : 0.0f;
        const float slot = Cover(glm::length(d) - 0.012f, c.aa) * inRange;
        col = Mix(col, slotCol, slot);
        h -= 0.9f * slot;
      }
    }
    const float grime = Smooth(-0.2f, 0.4f, tn::Fbm(u, v, 6, 6, 3, sGrime));
    // Full grime darkens a panel to 0.62 at its edge but only to 0.92 beyond 0.05 from it, so dirt
    // gathers along the seams.
    col *= 1.0f - 0.3f * (1.0f - Smooth(0.0f, 0.05f, e)) * grime - 0.08f * grime;
    // The slanted axes still advance by multiples of the periods 14 and 2 for a whole step in u or
    // v, so scratches cross the wrap unbroken.
    const float scratchN = tn::Noise((u + 2.0f * v) * 14.0f, (2.0f * u - v) * 2.0f, 14, 2, sScratch);
    const float scratchMask = Smooth(0.1f, 0.4f, tn::Noise(u * 6.0f, v * 6.0f, 6, 6, sScratch + 1u));
    col *= 1.0f + 0.15f * Smooth(0.985f, 0.998f, 1.0f - std::fabs(scratchN)) * scratchMask;
    // The seam goes on last so that grime and scratches don't tint it.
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
  // The shapes are measured in cells, so the antialiasing width is multiplied by kCells to match.
  const float aa = c.aa * kCells * 1.5f;  // carpet pile blurs the edges a little
  // One shape per cell of a grid; `offset` shifts the grid half a cell for the second scatter.
  auto shape = [&](float u, float v, float offset, uint32_t s, bool small, vec3& colour) {
    const float x = u * kCells + offset;
    const float y = v * kCells + offset;
    // The shifted grid runs on to 6.5; wrapping cell 6 back to 0 gives a shape cut by the tile's
    // edge the same hash on both sides.
    const int i = WrapIndex(static_cast<int>(std::floor(x)), kCells);
    const int j = WrapIndex(static_cast<int>(std::floor(y)), kCells);
    const uint32_t h = tn::Hash(i, j, s);
    // One hash supplies everything: the two low bytes move the shape by up to 0.08 of a cell each
    // way, the third turns it, and the top byte gives the colour and kind.
    const vec2 jitter((static_cast<float>(h & 255u) / 255.0f - 0.5f) * 0.16f,
                      (static_cast<float>((h >> 8) & 255u) / 255.0f - 0.5f) * 0.16f);
    const vec2 p = Rotate(vec2(Frac(x) - 0.5f, Frac(y) - 0.5f) - jitter, static_cast<float>((h >> 16) & 255u) / 255.0f * kTau);
    colour = palette[(h >> 24) % 5u];
    const uint32_t kind = (h >> 28) & 3u;
    float sd;
    if (small) {
      // Kinds 0 and 1 become dots and 2 and 3 stars, so the small scatter has about as many of
      // each.
      sd = kind < 2 ? glm::length(p) - 0.06f : Star5(p, 0.12f, 0.5f);
    } else if (kind == 0) {
      // The absolute value turns a disc into a ring, here from radius 0.165 to 0.235.
      sd = std::fabs(glm::length(p) - 0.2f) - 0.035f;
    } else if (kind == 1) {
      sd = std::fabs(Triangle(p, 0.22f)) - 0.03f;
    } else if (kind == 2) {
      // Clamping x gives the squiggle round ends. It reaches 0.315 from its centre, or 0.395 with
      // the jitter, so it stays inside its half-cell of 0.5 and isn't cut at the border.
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
    // The small shapes are laid after the large ones and so cover them where they overlap; the
    // fibre shading comes after both, so the pile shows through the pattern.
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
    // Half a course of shift puts v = 0 at the middle of course 0, since 0.5 / 8 * 8 is 0.5.
    const float ry = Frac(v + 0.5f / kRows) * kRows;  // brick faces, not mortar, on the wrap
    const int j = std::min(kRows - 1, static_cast<int>(ry));
    const float ly = ry - static_cast<float>(j);
    // The offsets differ by half a brick, which makes the bond, and neither is a whole number, so
    // no upright joint falls on u = 0.
    const float bx = u * kAcross + ((j & 1) ? 0.75f : 0.25f);
    // At the right edge bx reaches 4.75; wrapping brick 4 to 0 gives both halves of a brick cut by
    // the tile's edge the same hash and colour.
    const int i = WrapIndex(static_cast<int>(std::floor(bx)), kAcross);
    const float lx = Frac(bx);
    // Dividing by kAcross and kRows turns brick fractions into texture units; without it the
    // upright and level joints would differ in thickness.
    const float e = std::min(std::min(lx, 1.0f - lx) / kAcross, std::min(ly, 1.0f - ly) / kRows);
    const float face = tn::Fbm(u, v, 8, 8, 4, sFace);
    const float grit = tn::Noise(u * 128.0f, v * 128.0f, 128, 128, sMortar);
    // Half the joint's width, wavering with the noise so that the brick edges look uneven. Cover,
    // the burnt edge and the height all start from this m and must keep sharing it.
    const float m = 0.0075f + 0.0025f * tn::Noise(u * 24.0f, v * 24.0f, 24, 24, sMortar + 1u);
    const float brickCover = Cover(m - e, c.aa);
    const uint32_t h = tn::Hash(i, j, sBrick);
    vec3 col = reds[h % 5u] * (0.9f + 0.2f * static_cast<float>((h >> 8) & 255u) / 255.0f);
    col *= 1.0f + 0.18f * face + 0.06f * grit;
    col *= 1.0f - 0.2f * (1.0f - Smooth(m, m + 0.018f, e));
    const tn::CellSample sp = tn::OwnCell(u, v, 64, 64, sSpeck);
    if ((sp.id & 255u) < 70u) col = Mix(col, speckCol, Smooth(0.25f, 0.08f, sp.f1) * 0.6f);
    const vec3 mortarCol = mortar * (1.0f + 0.14f * grit + 0.06f * face);
    // Mortar is blended in after the specks and burnt edges, so those marks stay on the brick
    // faces.
    col = Mix(col, mortarCol, 1.0f - brickCover);
    const float hb = Smooth(m, m + 0.012f, e) + 0.12f * face;
    return Texel{col, Mix(hb, 0.1f * grit, 1.0f - brickCover)};
  });
}

// Blotchy grey with fine grit, broad darker stains, faint lighter aggregate and scattered pits.
// The stains and aggregate affect colour only; grit, blotches and pits also shape the height.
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
    // About 80 cells in 256 hold a pit, full within 0.06 of the cell's point and gone by 0.16.
    if ((pits.id & 255u) < 80u) pit = Smooth(0.16f, 0.06f, pits.f1);
    col = Mix(col, pitCol, pit * 0.8f);
    // The pit is subtracted at full weight against 0.25 and 0.2 for grit and blotches, so pits
    // dominate the relief.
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
    // Whole values of a and b form two sets of slanted lines that cross into diamonds. The same
    // warp goes into both, so a - b stays 8u and the bases shift up or down but never sideways.
    const float a = kAround * u + kUp * v + warp;
    const float b = -kAround * u + kUp * v + warp;
    const float la = Frac(a);
    const float lb = Frac(b);
    const float rise = (la + lb) * 0.5f;  // 0 at a base's bottom corner, 1 at its top
    const float edge = std::min(std::min(la, 1.0f - la), std::min(lb, 1.0f - lb));
    // The noise is far finer round the trunk than along it (96 against 10), which stretches it
    // into upright fibres.
    const float fibre = tn::Noise(u * 96.0f, v * 10.0f, 96, 10, s2) + 0.5f * tn::Noise(u * 160.0f, v * 24.0f, 160, 24, s2 + 1u);
    const float wear = tn::Fbm(u, v, 3, 3, 3, s3);
    vec3 col = Mix(body, lip, Smooth(0.55f, 0.95f, rise));
    col = Mix(col, grey, Smooth(0.0f, 0.4f, wear) * 0.4f);
    col *= 1.0f + 0.16f * fibre;
    const float groove = 1.0f - Smooth(0.0f, 0.12f, edge);
    // The groove loses half its darkness towards the top of a base, so the pale lip stays visible.
    col = Mix(col, crevice, groove * (1.0f - 0.5f * Smooth(0.5f, 1.0f, rise)));
    // Height climbs towards the lip and falls to zero at the diamond's border, so each base
    // appears to stand out over the next.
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
    // The width is zero at both ends and fuller on the negative side: about 0.219 at a = -0.5
    // against 0.171 at a = 0.5.
    auto halfWidth = [](float along) {
      const float a = along / kLength;
      return kWidth * (1.0f - a * a) * (1.0f - 0.25f * a);
    };
    const StrokeHit hit = TopStroke(leaves, x, y, [&](float along, float across) {
      // Both tests are strict, so a hit has a half width above zero and the division by bestW
      // below is sound.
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
    // Adding the distance from the midrib slants the veins, and because that distance is unsigned
    // they mirror into chevrons on both halves of the leaf.
    const float veins = Smooth(0.85f, 1.0f, std::fabs(std::sin((bestS * 6.0f + across * 2.5f) * kPi)));
    col *= 1.0f + 0.08f * veins * (1.0f - across);
    // Lengths here are in cells, hence aa times kCells. The midrib fades over the last 30 percent
    // towards either end.
    const float rib = Line(std::fabs(bestT), 0.018f, c.aa * kCells) * (1.0f - Smooth(0.7f, 1.0f, std::fabs(bestS)));
    col = Mix(col, ribCol * (0.55f + 0.45f * bestZ), rib * 0.7f);
    col *= 1.0f + 0.08f * ground;
    const float h = 0.5f * bestZ + 0.35f * (1.0f - across * across) - 0.15f * rib;
    return Texel{col, h};
  });
}

}  // namespace

// The generators have internal linkage, so registering them here is what makes them reachable from
// outside; a new one needs its own line. The names are plain strings and may differ from the
// function, as with "Metal Panel".
void RegisterSceneryTextures(engine::TextureLibrary& library) {
  library.Register("Sand", Sand, 0.004f);
  library.Register("Grass", Grass, 0.004f);
  library.Register("Water", Water, 0.012f);
  library.Register("Rock", Rock, 0.008f);
  library.Register("Snow", Snow, 0.006f);
  library.Register("Metal Panel", MetalPanel, 0.004f);
  library.Register("Carpet", Carpet, 0.002f);
  library.Register("Brick", Brick, 0.006f);
  library.Register("Concrete", Concrete, 0.003f);
  library.Register("Palm Bark", PalmBark, 0.008f);
  library.Register("Leaves", Leaves, 0.005f);
}

}  // namespace content
