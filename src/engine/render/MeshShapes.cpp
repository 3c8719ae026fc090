#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/MathUtil.h"

namespace engine::shapes {
namespace {

using engine::kPi;
using engine::kTwoPi;
// Bounds that keep a bad scene file from asking for millions of vertices.
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;
constexpr int kMaxCells = 512;
// A lathe profile bending by more than this between two segments is a crease, not a curve.
const float kCreaseCos = std::cos(60.0f * kPi / 180.0f);

int ClampSegments(int segments) { return std::clamp(segments, kMinSegments, kMaxSegments); }
int ClampCells(int cells) { return std::clamp(cells, 1, kMaxCells); }

// The sign that makes cross(normal, tangent) * w run along increasing v.
float Handedness(const glm::vec3& normal, const glm::vec3& tangent, const glm::vec3& alongV) {
  return glm::dot(glm::cross(normal, tangent), alongV) < 0.0f ? -1.0f : 1.0f;
}

Vertex MakeVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec3& t, float w) {
  Vertex v;
  v.position = p;
  v.normal = n;
  v.uv = uv;
  v.tangent = glm::vec4(t, w);
  return v;
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

MeshRef Finish(Mesh& m) {
  m.RecalculateBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

// One ring of a surface of revolution, in profile space: radius, height, the outward normal in
// (radial, up) and the texture v. A ring with radius 0 is a pole.
struct Ring {
  float r = 0.0f;
  float y = 0.0f;
  glm::vec2 n{1.0f, 0.0f};
  float v = 0.0f;
};

// Sweeps the rings about y; `scale` stretches the result (an ellipse around, a taller profile)
// with the normals carried over by the inverse scale. Rings come bottom to top with normals on the
// right of the direction of travel, which makes the quads counter-clockwise from outside and the
// tangent frame right-handed (w = +1) everywhere. Two rings at one spot are a crease: no quads
// between them, each keeps its own normals.
void Revolve(Mesh& m, const std::vector<Ring>& rings, int segments, const glm::vec3& scale) {
  std::vector<uint32_t> base(rings.size());
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ring& ring = rings[i];
    base[i] = static_cast<uint32_t>(m.vertices.size());
    const bool pole = ring.r == 0.0f;
    // A pole has one vertex per quad column, placed mid-column so its texture does not shear.
    const int count = pole ? segments : segments + 1;
    for (int j = 0; j < count; ++j) {
      const float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
      const float theta = kTwoPi * u;
      const float c = std::cos(theta), s = std::sin(theta);
      const glm::vec3 p(scale.x * ring.r * c, scale.y * ring.y, -scale.z * ring.r * s);
      const glm::vec3 n = glm::normalize(glm::vec3(ring.n.x * c, ring.n.y, -ring.n.x * s) / scale);
      const glm::vec3 t = glm::normalize(glm::vec3(-scale.x * s, 0.0f, -scale.z * c));
      m.vertices.push_back(MakeVertex(p, n, glm::vec2(u, ring.v), t, 1.0f));
    }
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    const Ring& a = rings[i];
    const Ring& b = rings[i + 1];
    if ((a.r == b.r && a.y == b.y) || (a.r == 0.0f && b.r == 0.0f)) continue;
    for (int j = 0; j < segments; ++j) {
      const uint32_t j0 = static_cast<uint32_t>(j), j1 = static_cast<uint32_t>(j + 1);
      if (a.r == 0.0f) {
        AddTriangle(m, base[i] + j0, base[i + 1] + j1, base[i + 1] + j0);
      } else if (b.r == 0.0f) {
        AddTriangle(m, base[i] + j0, base[i] + j1, base[i + 1] + j0);
      } else {
        AddTriangle(m, base[i] + j0, base[i] + j1, base[i + 1] + j1);
        AddTriangle(m, base[i] + j0, base[i + 1] + j1, base[i + 1] + j0);
      }
    }
  }
}

// A flat disc closing a surface of revolution at profile radius r and height y, facing up or down,
// with its own vertices (the rim is a crease) and planar texture coordinates (x, z) across the disc.
void AddCap(Mesh& m, float r, float y, bool up, int segments, const glm::vec3& scale) {
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const glm::vec3 t(1.0f, 0.0f, 0.0f);
  const float w = Handedness(n, t, glm::vec3(0.0f, 0.0f, 1.0f));
  const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back(MakeVertex(glm::vec3(0.0f, scale.y * y, 0.0f), n, glm::vec2(0.5f), t, w));
  for (int j = 0; j < segments; ++j) {
    const float theta = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
    const float c = std::cos(theta), s = std::sin(theta);
    const glm::vec3 p(scale.x * r * c, scale.y * y, -scale.z * r * s);
    m.vertices.push_back(MakeVertex(p, n, glm::vec2(0.5f + 0.5f * c, 0.5f - 0.5f * s), t, w));
  }
  for (int j = 0; j < segments; ++j) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(j);
    const uint32_t b = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
    if (up) {
      AddTriangle(m, centre, a, b);
    } else {
      AddTriangle(m, centre, b, a);
    }
  }
}

// Consecutive repeats carry no direction; they would give zero-length segments.
std::vector<glm::vec2> WithoutRepeats(const std::vector<glm::vec2>& profile) {
  std::vector<glm::vec2> out;
  for (const glm::vec2& p : profile) {
    if (out.empty() || p != out.back()) out.push_back(glm::vec2(std::max(p.x, 0.0f), p.y));
  }
  return out;
}

// The lathe in profile space, stretched by `scale` (x and z around, y along the axis).
MeshRef BuildLathe(const std::vector<glm::vec2>& rawProfile, int segments, const glm::vec3& scale) {
  Mesh m;
  const std::vector<glm::vec2> profile = WithoutRepeats(rawProfile);
  if (profile.size() < 2) return Finish(m);
  segments = ClampSegments(segments);
  const size_t count = profile.size();

  // Texture v follows the arc length of the stretched profile, so a texture is not squeezed
  // where the profile runs fast.
  const float around = 0.5f * (scale.x + scale.z);
  std::vector<float> arc(count, 0.0f);
  for (size_t i = 1; i < count; ++i) {
    const glm::vec2 d = profile[i] - profile[i - 1];
    arc[i] = arc[i - 1] + glm::length(glm::vec2(d.x * around, d.y * scale.y));
  }
  const float total = arc.back() > 0.0f ? arc.back() : 1.0f;

  // Each segment's direction and its outward normal (on the right of the direction of travel).
  std::vector<glm::vec2> dir(count - 1), normal(count - 1);
  for (size_t i = 0; i + 1 < count; ++i) {
    dir[i] = glm::normalize(profile[i + 1] - profile[i]);
    normal[i] = glm::vec2(dir[i].y, -dir[i].x);
  }

  std::vector<Ring> rings;
  for (size_t i = 0; i < count; ++i) {
    Ring ring;
    ring.r = profile[i].x;
    ring.y = profile[i].y;
    ring.v = arc[i] / total;
    if (i == 0 || i + 1 == count) {
      ring.n = normal[i == 0 ? 0 : count - 2];
      // A profile closing on the axis nearly flat is a rounded top or bottom: its pole looks
      // straight along the axis, or the shading pinches there. A steep one is a cone's tip.
      if (ring.r == 0.0f && std::abs(ring.n.y) > 0.5f) ring.n = glm::vec2(0.0f, ring.n.y > 0.0f ? 1.0f : -1.0f);
      rings.push_back(ring);
    } else if (glm::dot(dir[i - 1], dir[i]) < kCreaseCos) {
      ring.n = normal[i - 1];
      rings.push_back(ring);
      ring.n = normal[i];
      rings.push_back(ring);
    } else {
      const glm::vec2 sum = normal[i - 1] + normal[i];
      ring.n = glm::length(sum) > 1e-6f ? glm::normalize(sum) : normal[i];
      rings.push_back(ring);
    }
  }
  Revolve(m, rings, segments, scale);
  if (profile.front().x > 0.0f) AddCap(m, profile.front().x, profile.front().y, false, segments, scale);
  if (profile.back().x > 0.0f) AddCap(m, profile.back().x, profile.back().y, true, segments, scale);
  return Finish(m);
}

// An integer hash of a lattice point: unsigned arithmetic so every input is defined behaviour.
float LatticeValue(int32_t x, int32_t z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(z) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Value noise in 0..1 with a quintic fade, so the slopes (and the normals) have no kinks at the
// lattice lines.
float ValueNoise(float x, float z, uint32_t seed) {
  if (!std::isfinite(x) || !std::isfinite(z)) return 0.0f;
  const float fx = std::floor(x), fz = std::floor(z);
  const int32_t ix = static_cast<int32_t>(fx), iz = static_cast<int32_t>(fz);
  const float tx = x - fx, tz = z - fz;
  const float sx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
  const float sz = tz * tz * tz * (tz * (tz * 6.0f - 15.0f) + 10.0f);
  const float a = LatticeValue(ix, iz, seed), b = LatticeValue(ix + 1, iz, seed);
  const float c = LatticeValue(ix, iz + 1, seed), d = LatticeValue(ix + 1, iz + 1, seed);
  return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sz);
}

float Smoothstep01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

bool Positive(float f) { return std::isfinite(f) && f > 0.0f; }

std::string Text(const glm::vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// The shapes Make builds itself; a game's named lathe cannot take their names.
constexpr const char* kBuiltIn[] = {"box", "sphere", "cylinder", "capsule", "lathe", "torus", "disc", "plane", "terrain"};

bool IsBuiltIn(const std::string& shape) {
  return std::find(std::begin(kBuiltIn), std::end(kBuiltIn), shape) != std::end(kBuiltIn);
}

std::string Text(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}

}  // namespace

MeshRef Box(const glm::vec3& size, float tiling) {
  struct Face {
    glm::vec3 n, u, v;  // outward normal, direction of increasing u and of increasing v
  };
  static const Face kFaces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  Mesh m;
  const glm::vec3 half = size * 0.5f;
  for (const Face& f : kFaces) {
    const float hn = std::abs(glm::dot(f.n, half));
    const float hu = std::abs(glm::dot(f.u, half));
    const float hv = std::abs(glm::dot(f.v, half));
    // A tiled face repeats its texture per unit of its own extent: a long floor tiles along its length.
    const glm::vec2 uvScale = tiling > 0.0f ? glm::vec2(2.0f * hu, 2.0f * hv) * tiling : glm::vec2(1.0f);
    const float w = Handedness(f.n, f.u, f.v);
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
      const glm::vec3 p = f.n * hn + f.u * ((2.0f * c.x - 1.0f) * hu) + f.v * ((2.0f * c.y - 1.0f) * hv);
      m.vertices.push_back(MakeVertex(p, f.n, c * uvScale, f.u, w));
    }
    AddTriangle(m, first, first + 1, first + 2);
    AddTriangle(m, first, first + 2, first + 3);
  }
  return Finish(m);
}

MeshRef Sphere(const glm::vec3& size, int segments) {
  segments = ClampSegments(segments);
  const int rings = std::max(2, segments / 2);
  std::vector<Ring> profile;
  for (int i = 0; i <= rings; ++i) {
    const float v = static_cast<float>(i) / static_cast<float>(rings);
    const float phi = kPi * (v - 0.5f);
    Ring ring;
    // The poles are exactly on the axis (cos(pi/2) in floats is not 0).
    ring.r = (i == 0 || i == rings) ? 0.0f : std::cos(phi);
    ring.y = i == 0 ? -1.0f : (i == rings ? 1.0f : std::sin(phi));
    ring.n = glm::vec2(ring.r, ring.y);
    ring.v = v;
    profile.push_back(ring);
  }
  Mesh m;
  Revolve(m, profile, segments, size * 0.5f);
  return Finish(m);
}

MeshRef Cylinder(const glm::vec3& size, int segments) {
  return BuildLathe({{1.0f, -0.5f}, {1.0f, 0.5f}}, segments, glm::vec3(0.5f * size.x, size.y, 0.5f * size.z));
}

MeshRef Capsule(const glm::vec3& size, int segments) {
  segments = ClampSegments(segments);
  const glm::vec3 scale(0.5f * size.x, 1.0f, 0.5f * size.z);
  const float halfHeight = 0.5f * size.y;
  // The end caps are as tall as the capsule is narrow; a capsule shorter than it is wide gets
  // flattened ends and no straight part.
  const float cap = std::min({scale.x, scale.z, halfHeight});
  const int capRings = std::max(2, segments / 4);
  std::vector<Ring> profile;
  auto hemisphere = [&](float centreY, float fromPhi, float toPhi) {
    for (int i = 0; i <= capRings; ++i) {
      const float phi = fromPhi + (toPhi - fromPhi) * static_cast<float>(i) / static_cast<float>(capRings);
      const bool pole = std::abs(std::abs(phi) - 0.5f * kPi) < 1e-6f;
      Ring ring;
      ring.r = pole ? 0.0f : std::cos(phi);
      ring.y = pole ? (phi > 0.0f ? halfHeight : -halfHeight) : centreY + cap * std::sin(phi);
      ring.n = glm::normalize(glm::vec2(cap * ring.r, pole ? (phi > 0.0f ? 1.0f : -1.0f) : std::sin(phi)));
      profile.push_back(ring);
    }
  };
  hemisphere(-halfHeight + cap, -0.5f * kPi, 0.0f);
  const size_t bottomEquator = profile.size() - 1;
  hemisphere(halfHeight - cap, 0.0f, 0.5f * kPi);
  // No straight part: the two equators coincide and one of them is enough.
  if (profile[bottomEquator].y == profile[bottomEquator + 1].y) {
    profile.erase(profile.begin() + static_cast<std::ptrdiff_t>(bottomEquator) + 1);
  }
  const float around = 0.5f * (scale.x + scale.z);
  float total = 0.0f;
  for (size_t i = 1; i < profile.size(); ++i) {
    total += glm::length(glm::vec2((profile[i].r - profile[i - 1].r) * around, profile[i].y - profile[i - 1].y));
    profile[i].v = total;
  }
  for (Ring& ring : profile) ring.v = total > 0.0f ? ring.v / total : 0.0f;
  Mesh m;
  Revolve(m, profile, segments, scale);
  return Finish(m);
}

MeshRef Lathe(const std::vector<glm::vec2>& profile, int segments) {
  return BuildLathe(profile, segments, glm::vec3(1.0f));
}

MeshRef Torus(float radius, float tube, int segments, int sides) {
  segments = ClampSegments(segments);
  sides = ClampSegments(sides);
  Mesh m;
  // u runs around the ring, v around the tube from the outer equator over the top.
  for (int j = 0; j <= segments; ++j) {
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    const float theta = kTwoPi * u;
    const glm::vec3 radial(std::cos(theta), 0.0f, -std::sin(theta));
    const glm::vec3 t(-std::sin(theta), 0.0f, -std::cos(theta));
    for (int k = 0; k <= sides; ++k) {
      const float v = static_cast<float>(k) / static_cast<float>(sides);
      const float phi = kTwoPi * v;
      const glm::vec3 n = radial * std::cos(phi) + glm::vec3(0.0f, std::sin(phi), 0.0f);
      m.vertices.push_back(MakeVertex(radial * radius + n * tube, n, glm::vec2(u, v), t, 1.0f));
    }
  }
  const uint32_t stride = static_cast<uint32_t>(sides + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
      const uint32_t a = j * stride + k, b = (j + 1) * stride + k;
      AddTriangle(m, a, b, b + 1);
      AddTriangle(m, a, b + 1, a + 1);
    }
  }
  return Finish(m);
}

MeshRef Disc(float outer, float inner, int segments) {
  segments = ClampSegments(segments);
  if (inner <= 0.0f) {
    Mesh m;
    AddCap(m, outer, 0.0f, true, segments, glm::vec3(1.0f));
    return Finish(m);
  }
  Mesh m;
  const glm::vec3 n(0.0f, 1.0f, 0.0f), t(1.0f, 0.0f, 0.0f);
  const float w = Handedness(n, t, glm::vec3(0.0f, 0.0f, 1.0f));
  const float span = 2.0f * outer;
  for (int j = 0; j < segments; ++j) {
    const float theta = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
    const glm::vec3 dir(std::cos(theta), 0.0f, -std::sin(theta));
    for (float r : {inner, outer}) {
      const glm::vec3 p = dir * r;
      m.vertices.push_back(MakeVertex(p, n, glm::vec2(p.x / span + 0.5f, p.z / span + 0.5f), t, w));
    }
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    const uint32_t in0 = 2 * j, out0 = in0 + 1;
    const uint32_t in1 = 2 * ((j + 1) % static_cast<uint32_t>(segments)), out1 = in1 + 1;
    AddTriangle(m, in0, out0, out1);
    AddTriangle(m, in0, out1, in1);
  }
  return Finish(m);
}

MeshRef Plane(float width, float depth, int cells, float tiling) {
  return Heightfield(width, depth, cells, [](float, float) { return 0.0f; }, tiling);
}

MeshRef Heightfield(float width, float depth, int cells, const std::function<float(float, float)>& height,
                    float tiling) {
  cells = ClampCells(cells);
  Mesh m;
  const float dx = width / static_cast<float>(cells), dz = depth / static_cast<float>(cells);
  auto h = [&](float x, float z) { return height ? height(x, z) : 0.0f; };
  for (int k = 0; k <= cells; ++k) {
    for (int i = 0; i <= cells; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(cells);
      const float fz = static_cast<float>(k) / static_cast<float>(cells);
      const float x = (fx - 0.5f) * width, z = (fz - 0.5f) * depth;
      // Central differences of the height function itself, so the edges slope like the inside.
      const float slopeX = dx != 0.0f ? (h(x + dx, z) - h(x - dx, z)) / (2.0f * dx) : 0.0f;
      const float slopeZ = dz != 0.0f ? (h(x, z + dz) - h(x, z - dz)) / (2.0f * dz) : 0.0f;
      const glm::vec3 n = glm::normalize(glm::vec3(-slopeX, 1.0f, -slopeZ));
      const glm::vec3 alongX(1.0f, slopeX, 0.0f), alongZ(0.0f, slopeZ, 1.0f);
      const glm::vec3 t = glm::normalize(alongX - n * glm::dot(alongX, n));
      const glm::vec2 uv = tiling > 0.0f ? glm::vec2(fx * width, fz * depth) * tiling : glm::vec2(fx, fz);
      m.vertices.push_back(MakeVertex(glm::vec3(x, h(x, z), z), n, uv, t, Handedness(n, t, alongZ)));
    }
  }
  const uint32_t stride = static_cast<uint32_t>(cells + 1);
  for (uint32_t k = 0; k < static_cast<uint32_t>(cells); ++k) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
      const uint32_t a = k * stride + i;
      AddTriangle(m, a, a + stride, a + stride + 1);
      AddTriangle(m, a, a + stride + 1, a + 1);
    }
  }
  return Finish(m);
}

MeshRef Terrain(float width, float depth, int cells, float amplitude, unsigned seed, float tiling,
                bool flatEdges) {
  // About four hills across the longer side, with a finer octave on top for some variety.
  const float feature = std::max({std::abs(width), std::abs(depth), 1e-6f}) / 4.0f;
  const float halfW = 0.5f * width, halfD = 0.5f * depth;
  auto height = [=](float x, float z) {
    const float px = x / feature, pz = z / feature;
    const float hills = (ValueNoise(px, pz, seed) + 0.5f * ValueNoise(2.0f * px, 2.0f * pz, seed ^ 0x5bd1e995u)) / 1.5f;
    float edge = 1.0f;
    if (flatEdges) {
      // Falls to 0 over the outer fifth of each side, so a patch meets the flat ground around it.
      const float ex = (halfW - std::abs(x)) / (0.2f * std::abs(width) + 1e-12f);
      const float ez = (halfD - std::abs(z)) / (0.2f * std::abs(depth) + 1e-12f);
      edge = Smoothstep01(ex) * Smoothstep01(ez);
    }
    return std::clamp(hills, 0.0f, 1.0f) * edge;
  };
  // The highest point of the patch reaches the amplitude, so its size is its extent like the other
  // shapes' (the raw noise peaks anywhere between about half and all of its range).
  const int n = ClampCells(cells);
  float peak = 0.0f;
  for (int k = 0; k <= n; ++k) {
    for (int i = 0; i <= n; ++i) {
      const float x = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * width;
      const float z = (static_cast<float>(k) / static_cast<float>(n) - 0.5f) * depth;
      peak = std::max(peak, height(x, z));
    }
  }
  const float gain = peak > 0.0f ? amplitude / peak : 0.0f;
  return Heightfield(width, depth, cells, [&](float x, float z) { return gain * height(x, z); }, tiling);
}

MeshRef Make(const ShapeDesc& shapeDesc, std::string& error, const MeshLibrary* named) {
  const std::string& shape = shapeDesc.shape;
  const glm::vec3& size = shapeDesc.size;
  const int segments = ClampSegments(shapeDesc.segments);
  const std::string what = "shape '" + shape + "': ";
  auto fail = [&](const std::string& text) -> MeshRef {
    error = what + text;
    return nullptr;
  };
  auto sizeError = [&](const char* need) { return fail("size " + Text(size) + " " + need); };
  const bool allPositive = Positive(size.x) && Positive(size.y) && Positive(size.z);
  const bool tilingOk = std::isfinite(shapeDesc.tiling) && shapeDesc.tiling >= 0.0f;
  if ((shape == "box" || shape == "plane" || shape == "terrain") && !tilingOk) {
    return fail("tiling " + Text(shapeDesc.tiling) + " must be a finite number of repeats per unit, 0 or more");
  }
  if ((shape == "plane" || shape == "terrain") && shapeDesc.cells < 1) {
    return fail("cells " + std::to_string(shapeDesc.cells) + " must be at least 1");
  }
  const int cells = ClampCells(shapeDesc.cells);

  if (const MeshLibrary::Builder* build = named && !IsBuiltIn(shape) ? named->FindBuilder(shape) : nullptr) {
    if (!allPositive) return sizeError("must be finite and greater than 0 on every axis");
    MeshRef built = (*build)(size, segments);
    if (!built || built->indices.empty()) return fail("its builder made no triangles at size " + Text(size));
    return built;
  }
  const std::vector<glm::vec2>* lathe = named && !IsBuiltIn(shape) ? named->Lathe(shape) : nullptr;
  if (shape == "box" || shape == "sphere" || shape == "cylinder" || shape == "capsule" || lathe) {
    if (!allPositive) return sizeError("must be finite and greater than 0 on every axis");
    if (shape == "box") return Box(size, shapeDesc.tiling);
    if (shape == "sphere") return Sphere(size, segments);
    if (shape == "cylinder") return Cylinder(size, segments);
    if (shape == "capsule") return Capsule(size, segments);
    return BuildLathe(*lathe, segments, size);
  }
  if (shape == "lathe") {
    for (size_t i = 0; i < shapeDesc.profile.size(); ++i) {
      const glm::vec2& p = shapeDesc.profile[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0.0f) {
        return fail("profile point " + std::to_string(i) + " (" + Text(p.x) + ", " + Text(p.y) +
                    ") must be finite with a radius of 0 or more");
      }
    }
    const std::vector<glm::vec2> points = WithoutRepeats(shapeDesc.profile);
    if (points.size() < 2) {
      return fail("the profile needs at least two different (radius, height) points, it has " +
                  std::to_string(points.size()));
    }
    if (std::all_of(points.begin(), points.end(), [](const glm::vec2& p) { return p.x == 0.0f; })) {
      return fail("every profile point lies on the axis (radius 0): the lathe has no surface");
    }
    return Lathe(points, segments);
  }
  if (shape == "torus") {
    if (!Positive(size.x)) return sizeError("needs a finite size.x greater than 0 (the ring's diameter)");
    if (!std::isfinite(shapeDesc.inner) || shapeDesc.inner < 0.0f || shapeDesc.inner > 1.0f) {
      return fail("inner " + Text(shapeDesc.inner) + " (the tube as a fraction of the ring radius) must be 0..1");
    }
    const float ring = 0.5f * size.x;
    const float tube = (shapeDesc.inner > 0.0f ? shapeDesc.inner : 0.25f) * ring;
    return Torus(ring, tube, segments, std::max(kMinSegments, segments / 2));
  }
  if (shape == "disc") {
    if (!Positive(size.x)) return sizeError("needs a finite size.x greater than 0 (the disc's diameter)");
    if (!std::isfinite(shapeDesc.inner) || shapeDesc.inner < 0.0f || shapeDesc.inner >= 1.0f) {
      return fail("inner " + Text(shapeDesc.inner) + " (the hole as a fraction of the outer radius) must be 0 or more and below 1");
    }
    return Disc(0.5f * size.x, shapeDesc.inner * 0.5f * size.x, segments);
  }
  if (shape == "plane") {
    if (!Positive(size.x) || !Positive(size.z)) return sizeError("needs finite size.x and size.z greater than 0");
    return Plane(size.x, size.z, cells, shapeDesc.tiling);
  }
  if (shape == "terrain") {
    if (!Positive(size.x) || !Positive(size.z) || !std::isfinite(size.y) || size.y < 0.0f) {
      return sizeError("needs finite size.x and size.z greater than 0 and a height size.y of 0 or more");
    }
    return Terrain(size.x, size.z, cells, size.y, shapeDesc.seed, shapeDesc.tiling, true);
  }
  std::string choices;
  for (const char* builtIn : kBuiltIn) choices += std::string(builtIn) + ", ";
  if (named)
    for (const std::string& name : named->Names()) choices += name + ", ";
  choices.resize(choices.size() - 2);
  const size_t last = choices.rfind(", ");
  error = "unknown shape '" + shape + "': use " + choices.substr(0, last) + " or " + choices.substr(last + 2);
  return nullptr;
}

}  // namespace engine::shapes

namespace engine {

void MeshLibrary::RegisterLathe(const std::string& name, std::vector<glm::vec2> profile) {
  if (shapes::IsBuiltIn(name)) return;
  builders_.erase(name);
  lathes_[name] = std::move(profile);
}

void MeshLibrary::RegisterBuilder(const std::string& name, Builder build) {
  if (shapes::IsBuiltIn(name) || !build) return;
  lathes_.erase(name);
  builders_[name] = std::move(build);
}

const MeshLibrary::Builder* MeshLibrary::FindBuilder(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

const std::vector<glm::vec2>* MeshLibrary::Lathe(const std::string& name) const {
  auto it = lathes_.find(name);
  return it == lathes_.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, profile] : lathes_) names.push_back(name);
  for (const auto& [name, build] : builders_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
