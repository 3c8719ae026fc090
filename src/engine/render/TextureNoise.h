#pragma once
// Seeded noise that repeats exactly over the unit square, so textures drawn from it tile without a
// seam: gradient noise on a lattice that wraps at a whole number of cells, fractal sums of it, and
// jittered cells (Worley noise) for stones, flecks and scattered shapes. Everything is a pure
// function of its arguments and the seed: no global generator, the same bytes every run.

#include <cstdint>

namespace engine::texture_noise {

/// Spreads the bits of a 32-bit value over all of them (a cheap integer hash).
uint32_t Mix(uint32_t h);
/// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t Hash(int x, int y, uint32_t seed);
/// The hash of a lattice point as a number in [0, 1).
float Hash01(int x, int y, uint32_t seed);
/// The seed for one part of a texture (its grain, its veins ...) from the texture's seed.
uint32_t SubSeed(uint32_t seed, uint32_t part);

/// Gradient noise at lattice coordinates (x, y), repeating every `px` cells along x and `py` along
/// y (both at least 1); smooth, about -1..1 with most values within -0.5..0.5.
float Noise(float x, float y, int px, int py, uint32_t seed);

/// A fractal sum of `octaves` layers of Noise over texture coordinates u, v (one repeat per 1):
/// the first layer has `px` by `py` cells, each next one twice as many at `gain` times the weight
/// (0.5 usual); normalised to about -1..1, typically within -0.6..0.6.
float Fbm(float u, float v, int px, int py, int octaves, uint32_t seed, float gain = 0.5f);

/// Like Fbm but each layer folded (1 - |n|), giving sharp creases for cracks, veins and ridges;
/// about 0..1, higher on the creases.
float Ridged(float u, float v, int px, int py, int octaves, uint32_t seed, float gain = 0.5f);

/// The nearest jittered feature points around a spot: distances in cells, the offset from the
/// nearest point to the spot in cells, and that point's cell (wrapped) and hash.
struct CellSample {
  float f1 = 0.0f;  ///< distance to the nearest point, in cells
  float f2 = 0.0f;  ///< distance to the second nearest point, in cells
  float dx = 0.0f;  ///< spot minus nearest point along u, in cells
  float dy = 0.0f;  ///< spot minus nearest point along v, in cells
  int cx = 0;       ///< the nearest point's cell along u, 0 .. px-1
  int cy = 0;       ///< the nearest point's cell along v, 0 .. py-1
  uint32_t id = 0;  ///< a hash of that cell, for its colour, size or shape
};

/// Worley cells over texture coordinates u, v: a `px` by `py` grid repeating every 1, one point per
/// cell moved up to `jitter` (0..1, 1 usual) of a cell from its centre.
CellSample Cells(float u, float v, int px, int py, uint32_t seed, float jitter = 1.0f);

/// Like Cells but looking only at the spot's own cell, whose point stays in the middle half of it:
/// a third of the cost, for specks and flecks no wider than a quarter of a cell. f2 is not found (1).
CellSample OwnCell(float u, float v, int px, int py, uint32_t seed);

}  // namespace engine::texture_noise
