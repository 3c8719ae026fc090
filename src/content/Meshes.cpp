#include "content/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/MeshShapes.h"

namespace content {
namespace {

// A regulation pin, heights from the base and diameters in inches (15 in tall): the base 2.031
// wide, the belly 4.766 at 4.5 in, the neck 1.797 at 10 in and the head 2.547 at 13.5 in, from
// where the crown rounds off as a quarter ellipse to the top.
constexpr float kPinInches[][2] = {
    {0.0f, 2.031f},   {0.375f, 2.451f}, {0.75f, 2.828f}, {1.5f, 3.453f},   {2.25f, 3.906f},   {3.375f, 4.510f},
    {4.5f, 4.766f},   {5.875f, 4.563f}, {6.5f, 4.254f},  {7.25f, 3.703f},  {8.0f, 3.040f},    {8.625f, 2.472f},
    {9.375f, 1.965f}, {10.0f, 1.797f},  {10.875f, 1.870f}, {11.75f, 2.170f}, {12.5f, 2.440f}, {13.0f, 2.510f},
    {13.5f, 2.547f},
};
constexpr float kPinHeight = 15.0f;
// The outline is sampled finely, then thinned to a point wherever it has turned by kPinTurn since
// the last one kept (or run kPinStride inches straight): rings where the silhouette curves, few
// where it runs straight, since every ring costs a ring of triangles in each of the ten pins.
constexpr int kPinSamples = 16;
constexpr int kCrownSamples = 48;
constexpr float kPinTurnDegrees = 6.0f;
constexpr float kPinStride = 1.5f;

// A centripetal Catmull-Rom curve between p1 and p2 at t in 0..1: it passes through every measured
// point without the loops and overshoots a uniform one makes where the points bunch up.
glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
  auto knot = [](float k, glm::vec2 a, glm::vec2 b) { return k + std::sqrt(std::max(glm::length(b - a), 1e-6f)); };
  const float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  const float s = t1 + (t2 - t1) * t;
  const glm::vec2 a1 = (t1 - s) / (t1 - t0) * p0 + (s - t0) / (t1 - t0) * p1;
  const glm::vec2 a2 = (t2 - s) / (t2 - t1) * p1 + (s - t1) / (t2 - t1) * p2;
  const glm::vec2 a3 = (t3 - s) / (t3 - t2) * p2 + (s - t2) / (t3 - t2) * p3;
  const glm::vec2 b1 = (t2 - s) / (t2 - t0) * a1 + (s - t0) / (t2 - t0) * a2;
  const glm::vec2 b2 = (t3 - s) / (t3 - t1) * a2 + (s - t1) / (t3 - t1) * a3;
  return (t2 - s) / (t2 - t1) * b1 + (s - t1) / (t2 - t1) * b2;
}

// The cube's faces: the outward axis and the two axes a face's texture u and v run along
// (u x v = outward, so the quads wind counter-clockwise seen from outside).
struct CubeFace {
  glm::vec3 n, u, v;
};
constexpr CubeFace kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};
constexpr int kAtlasColumns = 3, kAtlasRows = 2;
// Each cell's margin as a fraction of the whole atlas: 4 texels of a 256 texture, enough for the
// smaller mipmap levels a ball near the camera is drawn with.
constexpr float kAtlasMargin = 4.0f / 256.0f;
constexpr float kCellWidth = 1.0f / kAtlasColumns, kCellHeight = 1.0f / kAtlasRows;

// A face's point (a, b) in -1..1, spread by equal angles so the quads are of nearly one size.
glm::vec3 FaceDirection(const CubeFace& f, float a, float b) {
  const float quarter = 0.25f * engine::kPi;
  return glm::normalize(f.n + std::tan(a * quarter) * f.u + std::tan(b * quarter) * f.v);
}

glm::vec2 FaceUv(int face, float a, float b) {
  const float u0 = static_cast<float>(face % kAtlasColumns) * kCellWidth + kAtlasMargin;
  const float v0 = static_cast<float>(face / kAtlasColumns) * kCellHeight + kAtlasMargin;
  return {u0 + 0.5f * (a + 1.0f) * (kCellWidth - 2.0f * kAtlasMargin),
          v0 + 0.5f * (b + 1.0f) * (kCellHeight - 2.0f * kAtlasMargin)};
}

// The arc length of the pin's outline up to each point, and the whole.
std::vector<float> ArcLengths(const std::vector<glm::vec2>& p) {
  std::vector<float> arc(p.size(), 0.0f);
  for (size_t i = 1; i < p.size(); ++i) arc[i] = arc[i - 1] + glm::length(p[i] - p[i - 1]);
  return arc;
}

}  // namespace

std::vector<glm::vec2> PinProfile() {
  constexpr size_t kCount = std::size(kPinInches);
  std::vector<glm::vec2> in;
  for (const auto& p : kPinInches) in.emplace_back(0.5f * p[1], p[0]);
  std::vector<glm::vec2> fine;
  for (size_t i = 0; i + 1 < kCount; ++i) {
    // The ends continue straight on: mirror the next point through the end one.
    const glm::vec2 p0 = i > 0 ? in[i - 1] : 2.0f * in[0] - in[1];
    const glm::vec2 p3 = i + 2 < kCount ? in[i + 2] : glm::vec2(in[i + 1].x, 2.0f * in[i + 1].y - in[i].y);
    for (int k = 0; k < kPinSamples; ++k) {
      fine.push_back(CatmullRom(p0, in[i], in[i + 1], p3, static_cast<float>(k) / kPinSamples));
    }
  }
  // The crown: a quarter ellipse from the head's widest ring up to the top, its last point on the
  // axis so the lathe closes it with a pole.
  const glm::vec2 head = in.back();
  const float rise = kPinHeight - head.y;
  for (int k = 0; k <= kCrownSamples; ++k) {
    const float t = 0.5f * engine::kPi * static_cast<float>(k) / kCrownSamples;
    const float r = k == kCrownSamples ? 0.0f : head.x * std::cos(t);
    fine.emplace_back(r, k == kCrownSamples ? kPinHeight : head.y + rise * std::sin(t));
  }
  // Keep the measured points themselves (every kPinSamples-th) so the rings pass through them.
  const float maxTurn = kPinTurnDegrees * engine::kPi / 180.0f;
  std::vector<glm::vec2> profile{fine.front()};
  float turned = 0.0f;
  for (size_t i = 1; i + 1 < fine.size(); ++i) {
    const glm::vec2 in = glm::normalize(fine[i] - fine[i - 1]), out = glm::normalize(fine[i + 1] - fine[i]);
    turned += std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
    const bool measured = i % kPinSamples == 0 && i <= (kCount - 1) * kPinSamples;
    if (measured || turned >= maxTurn || glm::length(fine[i + 1] - profile.back()) > kPinStride) {
      profile.push_back(fine[i]);
      turned = 0.0f;
    }
  }
  profile.push_back(fine.back());
  for (glm::vec2& p : profile) p /= kPinHeight;
  return profile;
}

float PinTextureV(float height) {
  static const std::vector<glm::vec2> profile = PinProfile();
  static const std::vector<float> arc = ArcLengths(profile);
  if (!(height > 0.0f)) return 0.0f;
  if (height >= 1.0f) return 1.0f;
  for (size_t i = 1; i < profile.size(); ++i) {
    if (profile[i].y >= height) {
      const float t = (height - profile[i - 1].y) / (profile[i].y - profile[i - 1].y);
      return (arc[i - 1] + t * (arc[i] - arc[i - 1])) / arc.back();
    }
  }
  return 1.0f;
}

engine::MeshRef BallMesh(const glm::vec3& size, int segments) {
  const int n = std::max(2, (segments + 2) / 4);
  const glm::vec3 half = 0.5f * size;
  engine::Mesh m;
  m.vertices.reserve(static_cast<size_t>(6 * (n + 1) * (n + 1)));
  m.indices.reserve(static_cast<size_t>(36 * n * n));
  for (int face = 0; face < 6; ++face) {
    const CubeFace& f = kFaces[face];
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
        const float b = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1.0f;
        const glm::vec3 d = FaceDirection(f, a, b);
        engine::Vertex vx;
        vx.position = d * half;
        vx.normal = glm::normalize(d / half);
        vx.uv = FaceUv(face, a, b);
        // Along u: the face's u axis as it runs over the round surface.
        const glm::vec3 t = glm::normalize(f.u - vx.normal * glm::dot(vx.normal, f.u));
        vx.tangent = glm::vec4(t, glm::dot(glm::cross(vx.normal, t), f.v) < 0.0f ? -1.0f : 1.0f);
        m.vertices.push_back(vx);
      }
    }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
      for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
        const uint32_t a = first + j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
        // Split each quad along the diagonal that keeps the round's outline even.
        if ((i < static_cast<uint32_t>(n) / 2) == (j < static_cast<uint32_t>(n) / 2)) {
          m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        } else {
          m.indices.insert(m.indices.end(), {a, b, d, b, c, d});
        }
      }
    }
  }
  m.RecalculateBounds();
  return std::make_shared<const engine::Mesh>(std::move(m));
}

glm::vec3 BallAtlasDirection(const glm::vec2& uv) {
  const int column = std::clamp(static_cast<int>(std::floor(uv.x / kCellWidth)), 0, kAtlasColumns - 1);
  const int row = std::clamp(static_cast<int>(std::floor(uv.y / kCellHeight)), 0, kAtlasRows - 1);
  const int face = row * kAtlasColumns + column;
  const float u0 = static_cast<float>(column) * kCellWidth + kAtlasMargin;
  const float v0 = static_cast<float>(row) * kCellHeight + kAtlasMargin;
  const float a = 2.0f * (uv.x - u0) / (kCellWidth - 2.0f * kAtlasMargin) - 1.0f;
  const float b = 2.0f * (uv.y - v0) / (kCellHeight - 2.0f * kAtlasMargin) - 1.0f;
  return FaceDirection(kFaces[face], a, b);
}

void RegisterGameMeshes(engine::MeshLibrary& meshes) {
  meshes.RegisterLathe("pin", PinProfile());
  meshes.RegisterShape("ball", [](const glm::vec3& size, int segments) { return BallMesh(size, segments); });
}

}  // namespace content
