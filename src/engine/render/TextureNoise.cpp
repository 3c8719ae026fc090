#include "engine/render/TextureNoise.h"

#include <algorithm>
#include <cmath>

namespace engine::texture_noise {

uint32_t Mix(uint32_t h) {
  // "lowbias32": cheap and without visible lattice patterns in the low bits.
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

namespace {

// The lattice hash of gradient noise: one mix of a linear blend of the corner, which the mix spreads
// over all bits. The full Hash costs three mixes and is kept for the cells and callers.
constexpr uint32_t kPrimeX = 0x8da6b343u;
constexpr uint32_t kPrimeY = 0xd8163841u;

int Wrap(int i, int period) {
  if (static_cast<unsigned>(i) < static_cast<unsigned>(period)) return i;  // the usual case, without a division
  const int m = i % period;
  return m < 0 ? m + period : m;
}

// floor() without the library call: the hot loops spend much of their time here otherwise.
int FloorInt(float x) {
  const int i = static_cast<int>(x);
  return x < static_cast<float>(i) ? i - 1 : i;
}

// Sixteen unit gradients at (i + 0.37) / 16 of a turn, turned off the axes so no direction lines up
// with the lattice.
constexpr float kGradX[16] = {0.9894627f,  0.8587364f,  0.5972752f,  0.2448844f,  -0.1447879f, -0.5124176f,
                              -0.8020363f, -0.9695523f, -0.9894627f, -0.8587364f, -0.5972752f, -0.2448844f,
                              0.1447879f,  0.5124176f,  0.8020363f,  0.9695523f};
constexpr float kGradY[16] = {0.1447879f,  0.5124176f,  0.8020363f,  0.9695523f,  0.9894627f,  0.8587364f,
                              0.5972752f,  0.2448844f,  -0.1447879f, -0.5124176f, -0.8020363f, -0.9695523f,
                              -0.9894627f, -0.8587364f, -0.5972752f, -0.2448844f};

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Picks one of the sixteen gradients for a lattice corner: half a mix is plenty for four bits.
uint32_t GradientIndex(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return h >> 28;
}

// The body of Noise, inlined into the fractal sums that call it many times per pixel.
inline float GradientNoise(float x, float y, int px, int py, uint32_t seed) {
  const int ix = FloorInt(x);
  const int iy = FloorInt(y);
  const float tx = x - static_cast<float>(ix);
  const float ty = y - static_cast<float>(iy);
  const int x0 = Wrap(ix, px);
  const int x1 = x0 + 1 == px ? 0 : x0 + 1;
  const int y0 = Wrap(iy, py);
  const int y1 = y0 + 1 == py ? 0 : y0 + 1;
  const uint32_t base = seed * 0x9e3779b9u;
  const uint32_t r0 = static_cast<uint32_t>(y0) * kPrimeY + base;
  const uint32_t r1 = static_cast<uint32_t>(y1) * kPrimeY + base;
  const uint32_t c0 = static_cast<uint32_t>(x0) * kPrimeX;
  const uint32_t c1 = static_cast<uint32_t>(x1) * kPrimeX;
  const uint32_t h00 = GradientIndex(c0 + r0);
  const uint32_t h10 = GradientIndex(c1 + r0);
  const uint32_t h01 = GradientIndex(c0 + r1);
  const uint32_t h11 = GradientIndex(c1 + r1);
  const float n00 = kGradX[h00] * tx + kGradY[h00] * ty;
  const float n10 = kGradX[h10] * (tx - 1.0f) + kGradY[h10] * ty;
  const float n01 = kGradX[h01] * tx + kGradY[h01] * (ty - 1.0f);
  const float n11 = kGradX[h11] * (tx - 1.0f) + kGradY[h11] * (ty - 1.0f);
  const float sx = Fade(tx);
  const float sy = Fade(ty);
  const float a = n00 + (n10 - n00) * sx;
  const float b = n01 + (n11 - n01) * sx;
  return (a + (b - a) * sy) * 1.41421356f;
}

}  // namespace

uint32_t Hash(int x, int y, uint32_t seed) {
  return Mix(static_cast<uint32_t>(x) + Mix(static_cast<uint32_t>(y) + Mix(seed + 0x9e3779b9u)));
}

float Hash01(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

uint32_t SubSeed(uint32_t seed, uint32_t part) { return Mix(seed ^ Mix(part * 0x632be5abu + 0x85ebca6bu)); }

float Noise(float x, float y, int px, int py, uint32_t seed) {
  return GradientNoise(x, y, std::max(px, 1), std::max(py, 1), seed);
}

float Fbm(float u, float v, int px, int py, int octaves, uint32_t seed, float gain) {
  px = std::max(px, 1);
  py = std::max(py, 1);
  float sum = 0.0f;
  float weight = 1.0f;
  float total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * GradientNoise(u * static_cast<float>(px), v * static_cast<float>(py), px, py,
                                  seed + static_cast<uint32_t>(o) * 0x51ed27u);
    total += weight;
    weight *= gain;
    px *= 2;
    py *= 2;
  }
  return total > 0.0f ? sum / total : 0.0f;
}

float Ridged(float u, float v, int px, int py, int octaves, uint32_t seed, float gain) {
  px = std::max(px, 1);
  py = std::max(py, 1);
  float sum = 0.0f;
  float weight = 1.0f;
  float total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    const float n = GradientNoise(u * static_cast<float>(px), v * static_cast<float>(py), px, py,
                                  seed + static_cast<uint32_t>(o) * 0x2c1b3du);
    const float r = 1.0f - std::fabs(n);
    sum += weight * r * r;
    total += weight;
    weight *= gain;
    px *= 2;
    py *= 2;
  }
  return total > 0.0f ? sum / total : 0.0f;
}

CellSample Cells(float u, float v, int px, int py, uint32_t seed, float jitter) {
  if (px < 1) px = 1;
  if (py < 1) py = 1;
  const float x = u * static_cast<float>(px);
  const float y = v * static_cast<float>(py);
  const int ix = FloorInt(x);
  const int iy = FloorInt(y);
  const uint32_t base = Mix(seed + 0x7f4a7c15u);
  CellSample best;
  uint32_t bestHash = 0;
  float d1 = 1e9f;
  float d2 = 1e9f;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int cx = Wrap(ix + i, px);
      const int cy = Wrap(iy + j, py);
      const uint32_t h = Mix(static_cast<uint32_t>(cx) * kPrimeX + static_cast<uint32_t>(cy) * kPrimeY + base);
      const float ox = (static_cast<float>(h & 0xffffu) * (1.0f / 65535.0f) - 0.5f) * jitter;
      const float oy = (static_cast<float>(h >> 16) * (1.0f / 65535.0f) - 0.5f) * jitter;
      const float dx = x - (static_cast<float>(ix + i) + 0.5f + ox);
      const float dy = y - (static_cast<float>(iy + j) + 0.5f + oy);
      const float d = dx * dx + dy * dy;
      if (d < d1) {
        d2 = d1;
        d1 = d;
        best.dx = dx;
        best.dy = dy;
        best.cx = cx;
        best.cy = cy;
        bestHash = h;
      } else if (d < d2) {
        d2 = d;
      }
    }
  }
  best.id = Mix(bestHash ^ 0xa511e9b3u);
  best.f1 = std::sqrt(d1);
  best.f2 = std::sqrt(d2);
  return best;
}

CellSample OwnCell(float u, float v, int px, int py, uint32_t seed) {
  if (px < 1) px = 1;
  if (py < 1) py = 1;
  const float x = u * static_cast<float>(px);
  const float y = v * static_cast<float>(py);
  const int ix = FloorInt(x);
  const int iy = FloorInt(y);
  const int cx = Wrap(ix, px);
  const int cy = Wrap(iy, py);
  const uint32_t h = Mix(static_cast<uint32_t>(cx) * kPrimeX + static_cast<uint32_t>(cy) * kPrimeY + Mix(seed + 0x7f4a7c15u));
  CellSample s;
  s.dx = x - (static_cast<float>(ix) + 0.25f + 0.5f * static_cast<float>(h & 0xffffu) * (1.0f / 65535.0f));
  s.dy = y - (static_cast<float>(iy) + 0.25f + 0.5f * static_cast<float>(h >> 16) * (1.0f / 65535.0f));
  s.f1 = std::sqrt(s.dx * s.dx + s.dy * s.dy);
  s.f2 = 1.0f;
  s.cx = cx;
  s.cy = cy;
  s.id = Mix(h ^ 0xa511e9b3u);
  return s;
}

}  // namespace engine::texture_noise
