// The pinsetter's paint: the hood's face, the kickbacks' panels and the lane-number badges, drawn
// for the shapes of MeshesPinsetter.cpp (none of them tiles: each covers its face once).
#include "content/MeshesPinsetter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/TextureCanvas.h"
#include "engine/render/TextureLibrary.h"

namespace content {
namespace {

using namespace engine::texture_canvas;
namespace tn = engine::texture_noise;

float SegmentDistance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float t = Clamp01(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f));
  return glm::length(p - (a + ab * t));
}

// Distance to the arc of radius r about c from angle a0 to a1 (degrees, counter-clockwise).
float ArcDistance(vec2 p, vec2 c, float r, float a0, float a1) {
  const vec2 d = p - c;
  float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
  while (angle < a0) angle += 360.0f;
  if (angle <= a1) return std::fabs(glm::length(d) - r);
  const float r0 = a0 * kPi / 180.0f, r1 = a1 * kPi / 180.0f;
  return std::min(glm::length(p - (c + r * vec2(std::cos(r0), std::sin(r0)))),
                  glm::length(p - (c + r * vec2(std::cos(r1), std::sin(r1)))));
}

float RingDistance(vec2 p, vec2 c, float r) { return std::fabs(glm::length(p - c) - r); }

// Distance to the middle line of a bold sans-serif digit in a 0.6 wide, 1 tall box (y up).
float DigitDistance(int digit, vec2 p) {
  switch (digit) {
    case 0: return std::fabs(SegmentDistance(p, {0.3f, 0.33f}, {0.3f, 0.67f}) - 0.235f);
    case 1: return std::min(SegmentDistance(p, {0.36f, 0.0f}, {0.36f, 1.0f}), SegmentDistance(p, {0.36f, 1.0f}, {0.12f, 0.8f}));
    case 2:
      return std::min({ArcDistance(p, {0.3f, 0.725f}, 0.235f, -40.0f, 180.0f),
                       SegmentDistance(p, {0.48f, 0.574f}, {0.07f, 0.0f}), SegmentDistance(p, {0.07f, 0.0f}, {0.56f, 0.0f})});
    case 3:
      return std::min(ArcDistance(p, {0.3f, 0.75f}, 0.22f, -90.0f, 160.0f),
                      ArcDistance(p, {0.3f, 0.275f}, 0.26f, -160.0f, 90.0f));
    case 4:
      return std::min({SegmentDistance(p, {0.44f, 1.0f}, {0.04f, 0.32f}), SegmentDistance(p, {0.04f, 0.32f}, {0.6f, 0.32f}),
                       SegmentDistance(p, {0.44f, 1.0f}, {0.44f, 0.0f})});
    case 5:
      return std::min({SegmentDistance(p, {0.54f, 1.0f}, {0.13f, 1.0f}), SegmentDistance(p, {0.13f, 1.0f}, {0.11f, 0.56f}),
                       ArcDistance(p, {0.3f, 0.315f}, 0.27f, -150.0f, 125.0f)});
    case 6:
      return std::min(RingDistance(p, {0.3f, 0.28f}, 0.245f), ArcDistance(p, {0.6f, 0.3f}, 0.545f, 105.0f, 180.0f));
    case 7:
      return std::min(SegmentDistance(p, {0.04f, 1.0f}, {0.57f, 1.0f}), SegmentDistance(p, {0.57f, 1.0f}, {0.2f, 0.0f}));
    case 8: return std::min(RingDistance(p, {0.3f, 0.765f}, 0.2f), RingDistance(p, {0.3f, 0.285f}, 0.255f));
    case 9: return DigitDistance(6, vec2(0.6f, 1.0f) - p);
    default: return 1e9f;
  }
}

// Signed distance to a rounded rectangle of half size `half` and corner radius `r` about the origin.
float RoundedBox(vec2 p, vec2 half, float r) {
  const vec2 q = glm::abs(p) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

const vec3 kNavy = Hex(0x13285a), kNavyLight = Hex(0x24488f), kOrange = Hex(0xff8a1e), kGold = Hex(0xffd04a),
           kCream = Hex(0xf7f2e6), kCharcoal = Hex(0x1b1e26), kChrome = Hex(0xc9d0d8);

// The hood's face is 11.3 units across and about 5.2 up its curve: paint in those units so the
// stripes keep their shape on the stretched square.
void HoodFace(Canvas& c, uint32_t seed) {
  const uint32_t sGrain = tn::SubSeed(seed, 1);
  const float aa = 11.3f * c.aa;
  Fill(c, [&](float u, float v) {
    const float x = (u - 0.5f) * 11.3f, y = v * 5.2f;
    vec3 col = Mix(kNavy, kNavyLight, Smooth(0.15f, 1.0f, v)) * (1.0f - 0.18f * Smooth(3.0f, 5.6f, std::fabs(x)));
    float height = 0.0f;
    // Two stripes sweep up towards the ends like wings, passing under the lane's badge.
    const float wing = 1.05f + 0.036f * x * x;
    const float dy = y - wing;
    const float orange = Band(dy, -0.26f, 0.10f, aa), gold = Band(dy, 0.20f, 0.30f, aa), white = Band(dy, -0.40f, -0.34f, aa);
    col = Mix(col, kOrange, orange);
    col = Mix(col, kGold, gold);
    col = Mix(col, kCream, white);
    height += 0.4f * (orange + gold + white);
    // The lip: a dark moulding with a bright edge along its top; the crown's bevel catches the light.
    col = Mix(col, kCharcoal, Band(y, -1.0f, 0.42f, aa));
    col = Mix(col, kChrome, Band(y, 0.42f, 0.50f, aa));
    col = Mix(col, kChrome * 0.85f, Band(y, 5.02f, 6.0f, aa));
    col *= 1.0f + 0.025f * tn::Noise(u * 64.0f, v * 64.0f, 64, 64, sGrain);
    // The two columns at the ends stay plain: the sides of the hood sample them.
    const float edge = Smooth(0.03f, 0.02f, std::min(u, 1.0f - u));
    col = Mix(col, kNavy * 0.82f, edge);
    return Texel{col, height};
  });
}

// A kickback panel is 14.3 long (u, back to front) and 7.6 high (v); the deck's top is at v = 0.21.
void KickbackPanel(Canvas& c, uint32_t seed) {
  const uint32_t sBrush = tn::SubSeed(seed, 1);
  const float aa = c.aa;
  const vec3 panel = Hex(0x1f2736), panelLight = Hex(0x2c3850);
  Fill(c, [&](float u, float v) {
    const float brushed = tn::Noise(u * 4.0f, v * 96.0f, 4, 96, sBrush);
    vec3 col = Mix(panel, panelLight, Smooth(0.2f, 0.95f, v)) * (1.0f + 0.05f * brushed);
    float height = 0.0f;
    const float orange = Band(v, 0.27f, 0.30f, aa), gold = Band(v, 0.315f, 0.325f, aa);
    col = Mix(col, kOrange, orange);
    col = Mix(col, kGold, gold);
    height += 0.3f * (orange + gold);
    // Below the deck the panel is in the pit: dark.
    col = Mix(col, col * 0.25f, Smooth(0.22f, 0.14f, v));
    // The bright trim of the front edge, also the colour of the fascia.
    const float trim = Smooth(0.955f, 0.965f, u);
    col = Mix(col, kChrome * (0.9f + 0.06f * brushed), trim);
    return Texel{col, height + 0.5f * trim};
  });
}

// The badge is about 1.5 times as wide as it is tall: a cream plaque in a navy rim with an orange
// inner line, the number in bold navy digits.
void LaneNumber(Canvas& c, int number) {
  constexpr float kAspect = 1.5f;
  const float aa = kAspect * c.aa;
  const int tens = number / 10, ones = number % 10;
  constexpr float kDigitHeight = 0.6f, kStroke = 0.1f, kGap = 0.07f;  // the stroke's half width per digit height
  const float digitWidth = 0.6f * kDigitHeight;
  const int count = tens > 0 ? 2 : 1;
  const float total = static_cast<float>(count) * digitWidth + static_cast<float>(count - 1) * kGap;
  Fill(c, [&](float u, float v) {
    const vec2 p((u - 0.5f) * kAspect, v - 0.5f);  // u = 0 at the badge's left
    const float box = RoundedBox(p, vec2(0.5f * kAspect, 0.5f), 0.28f);
    vec3 col = kCream;
    float height = 0.0f;
    const float rim = Cover(box + 0.07f, aa);  // 1 inside the rim
    col = Mix(kNavy, col, rim);
    const float line = Line(std::fabs(box + 0.12f), 0.018f, aa);
    col = Mix(col, kOrange, line);
    float d = 1e9f;
    for (int i = 0; i < count; ++i) {
      const int digit = count == 2 && i == 0 ? tens : ones;
      const float left = -0.5f * total + static_cast<float>(i) * (digitWidth + kGap);
      const vec2 q = (p - vec2(left, -0.5f * kDigitHeight)) / kDigitHeight;
      d = std::min(d, DigitDistance(digit, q) * kDigitHeight);
    }
    const float ink = Line(d, kStroke * kDigitHeight, aa);
    col = Mix(col, kNavy, ink);
    height += 0.5f * ink + 0.3f * (1.0f - rim);
    return Texel{col, height};
  });
}

}  // namespace

void RegisterPinsetterTextures(engine::TextureLibrary& textures) {
  textures.Register("Pinsetter Hood", HoodFace, 0.004f);
  textures.Register("Kickback Panel", KickbackPanel, 0.004f);
  for (int n = kFirstLaneNumber; n <= kLastLaneNumber; ++n)
    textures.Register(LaneNumberTexture(n), [n](Canvas& c, uint32_t) { LaneNumber(c, n); }, 0.003f);
}

}  // namespace content
