// More alley finishes beside the locations' own: white marble, a chequered floor, a steel tread
// plate and a cherry basket-weave parquet.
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

// Carrara-like marble: a pale ground with soft grey clouds, veins of grey that wander, fork and
// fade out; most are fine and faint, one or two run darker and a little wider.
void WhiteMarble(Canvas& c, uint32_t seed) {
  const uint32_t sWarp = tn::SubSeed(seed, 1), sVein = tn::SubSeed(seed, 2), sCloud = tn::SubSeed(seed, 3),
                 sFine = tn::SubSeed(seed, 4), sMask = tn::SubSeed(seed, 5), sHair = tn::SubSeed(seed, 6);
  const vec3 white = Hex(0xf1efeb), cloudCol = Hex(0xd3cfc9), haze = Hex(0xb9b6b1), grey = Hex(0x8e8c88),
             dark = Hex(0x5e5c5a);
  Fill(c, [&](float u, float v) {
    const float wx = tn::Fbm(u, v, 2, 3, 3, sWarp);
    const float wy = tn::Fbm(u, v, 2, 3, 3, sWarp + 9u);
    const float cloud = tn::Fbm(u + 0.12f * wy, v + 0.12f * wx, 3, 3, 3, sCloud, 0.55f);
    // Each vein layer is let through only where its slow mask is up, so lines break off.
    const float n1 = tn::Fbm(u + 0.25f * wx, v + 0.25f * wy, 2, 3, 3, sVein, 0.45f);
    const float n2 = tn::Fbm(u - 0.12f * wy, v + 0.12f * wx, 4, 5, 2, sFine, 0.4f);
    const float n3 = tn::Fbm(u + 0.08f * wx, v - 0.08f * wy, 8, 8, 2, sHair, 0.4f);
    const float m1 = Smooth(-0.15f, 0.25f, tn::Noise(u * 3.0f, v * 3.0f, 3, 3, sMask));
    const float m2 = Smooth(-0.2f, 0.25f, tn::Noise(u * 4.0f, v * 4.0f, 4, 4, sMask + 1u));
    // Noise values over their typical slope give distances, so widths are in pixels.
    const float spread = tn::Noise(u * 5.0f, v * 5.0f, 5, 5, sMask + 3u);  // vein width, and where hairlines show
    const float w1 = c.aa * (0.15f + 1.4f * Smooth(0.0f, 0.5f, spread));
    const float major = Line(std::fabs(n1) / 3.0f, w1, c.aa) * m1;
    const float soft = (1.0f - Smooth(0.0f, 0.07f, std::fabs(n1))) * m1;
    const float minor = Line(std::fabs(n2) / 5.0f, 0.4f * c.aa, c.aa) * m2;
    const float hair = Line(std::fabs(n3) / 9.0f, 0.3f * c.aa, c.aa) * Smooth(0.05f, 0.35f, -spread);
    vec3 col = Mix(white, cloudCol, Smooth(-0.25f, 0.35f, cloud));
    col = Mix(col, haze, soft * 0.5f);
    col = Mix(col, grey, std::max(minor * 0.6f, hair * 0.3f));
    col = Mix(col, dark, major * 0.8f);
    return Texel{col, 0.05f * cloud - 0.15f * major - 0.08f * minor};
  });
}

// Polished black and white tiles set corner to corner, with a hair of grey grout between.
void CheckerTile(Canvas& c, uint32_t seed) {
  constexpr int kTiles = 4;
  const uint32_t sGlaze = tn::SubSeed(seed, 1), sGrout = tn::SubSeed(seed, 2);
  const vec3 black = Hex(0x16171b), blackLight = Hex(0x2a2c33), white = Hex(0xecebe6), whiteShade = Hex(0xd4d2cb),
             grout = Hex(0x7b7a76);
  const float aa = c.aa * kTiles;
  Fill(c, [&](float u, float v) {
    const float x = u * kTiles + 0.5f;  // tile middles, not grout, on the wrap
    const float y = v * kTiles + 0.5f;
    const int i = WrapIndex(static_cast<int>(std::floor(x)), kTiles);
    const int j = WrapIndex(static_cast<int>(std::floor(y)), kTiles);
    const vec2 p(Frac(x) - 0.5f, Frac(y) - 0.5f);
    const float e = 0.5f - std::max(std::fabs(p.x), std::fabs(p.y));
    const float glaze = tn::Fbm(u, v, 8, 8, 3, sGlaze);
    const bool dark = ((i + j) & 1) != 0;
    const float tone = tn::Hash01(i, j, sGlaze);
    vec3 col = dark ? Mix(black, blackLight, Clamp01(0.3f * tone + 0.8f * glaze + 0.2f))
                    : Mix(whiteShade, white, Clamp01(0.5f + 0.3f * tone + 0.8f * glaze));
    col = Mix(col, grout * (1.0f + 0.1f * tn::Noise(u * 96.0f, v * 96.0f, 96, 96, sGrout)), Cover(e - 0.012f, aa));
    return Texel{col, Smooth(0.006f, 0.04f, e) + 0.03f * glaze};
  });
}

// Steel tread plate: raised lozenges in pairs at right angles, on a satin sheet with a faint rub and
// long soft bands of sheen down the rolling direction.
void DiamondPlate(Canvas& c, uint32_t seed) {
  constexpr int kCells = 6;
  const uint32_t sRub = tn::SubSeed(seed, 1), sSheen = tn::SubSeed(seed, 2);
  const vec3 steel = Hex(0x9ea3aa), steelDark = Hex(0x6f747b), steelLight = Hex(0xd9dde2);
  const float aa = c.aa * kCells;
  Fill(c, [&](float u, float v) {
    const float x = u * kCells, y = v * kCells;
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    vec2 p(Frac(x) - 0.5f, Frac(y) - 0.5f);
    // Each cell's lug leans one way or the other, alternating like a chequer.
    const float angle = ((i + j) & 1) ? kPi * 0.25f : -kPi * 0.25f;
    const vec2 q = Rotate(p, angle);
    const float len = 0.34f, half = 0.07f;
    const float along = std::fabs(q.x) / len;
    const float width = half * std::sqrt(std::max(0.0f, 1.0f - along * along));
    const float sd = std::max(std::fabs(q.y) - width, std::fabs(q.x) - len);
    const float lug = Cover(sd, aa);
    const float ridge = lug * Clamp01(1.0f - std::fabs(q.y) / std::max(width, 1e-3f));
    const float rub = tn::Noise(u * 8.0f, v * 160.0f, 8, 160, sRub);
    const float sheen = 0.8f * tn::Noise(u * 3.0f, 0.5f, 3, 1, sSheen) + 0.2f * tn::Noise(u * 6.0f, v, 6, 1, sSheen + 1u);
    vec3 col = Mix(steelDark, steel, Clamp01(0.6f + sheen));
    col *= 1.0f + 0.05f * rub;
    col = Mix(col, Mix(steel, steelLight, ridge), lug);
    return Texel{col, 0.9f * lug * (0.5f + 0.5f * ridge) + 0.03f * rub};
  });
}

// Cherry parquet in a basket weave: squares of three blocks, every other square turned a quarter.
void CherryParquet(Canvas& c, uint32_t seed) {
  constexpr int kSquares = 4;
  constexpr int kBlocks = 3;
  const uint32_t sBlock = tn::SubSeed(seed, 1), sGrain = tn::SubSeed(seed, 2);
  const vec3 cherry = Hex(0x8a3b22), cherryLight = Hex(0xb05a34), cherryDark = Hex(0x5c2314), seamCol = Hex(0x2a120a);
  const float aa = c.aa * kSquares;
  Fill(c, [&](float u, float v) {
    const float x = u * kSquares, y = v * kSquares;
    const int i = WrapIndex(static_cast<int>(std::floor(x)), kSquares);
    const int j = WrapIndex(static_cast<int>(std::floor(y)), kSquares);
    const bool turned = ((i + j) & 1) != 0;
    const float fx = Frac(x), fy = Frac(y);
    // Across the blocks and along them, in the square's own frame.
    const float across = (turned ? fx : fy) * kBlocks;
    const int b = std::min(kBlocks - 1, static_cast<int>(across));
    const float fa = across - static_cast<float>(b);
    const int id = (j * kSquares + i) * kBlocks + b;
    const float tone = tn::Hash01(id, 0, sBlock);
    vec3 col = Mix(cherry, cherryLight, tone * 0.7f);
    if (tn::Hash01(id, 1, sBlock) < 0.25f) col = Mix(col, cherryDark, 0.45f);
    // Grain runs along the block: wavy lines from stretched noise.
    const float gu = turned ? u : v, gv = turned ? v : u;
    const float warp = tn::Noise(gu * 24.0f, gv * 2.0f, 24, 2, sGrain + static_cast<uint32_t>(id));
    const float g = tn::Noise(gu * 96.0f + warp * 1.5f, gv * 3.0f, 96, 3, sGrain + 7u);
    const float lines = Smooth(0.55f, 0.95f, 1.0f - std::fabs(g));
    col *= 1.0f - 0.2f * lines + 0.06f * warp;
    const float edgeAcross = std::min(fa, 1.0f - fa) / kBlocks;
    const float edgeSquare = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy));
    const float seam = std::max(Line(edgeAcross, 0.006f, aa), Line(edgeSquare, 0.008f, aa));
    col = Mix(col, seamCol, seam);
    return Texel{col, 0.12f * lines - seam};
  });
}

}  // namespace

void RegisterMoreAlleyTextures(engine::TextureLibrary& library) {
  library.Register("White Marble", WhiteMarble, 0.002f, kAlleyTextureScale);
  library.Register("Checker Tile", CheckerTile, 0.004f, kAlleyTextureScale);
  library.Register("Diamond Plate", DiamondPlate, 0.006f, kAlleyTextureScale);
  library.Register("Cherry Parquet", CherryParquet, 0.004f, kAlleyTextureScale);
}

}  // namespace content
