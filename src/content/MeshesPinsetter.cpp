#include "content/MeshesPinsetter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

namespace content {
namespace {

using glm::vec2;
using glm::vec3;
using engine::Mesh;
using engine::MeshRef;
using engine::Vertex;

uint32_t AddVertex(Mesh& m, const vec3& p, const vec3& n, const vec2& uv, const vec3& tangent) {
  Vertex v;
  v.position = p;
  v.normal = n;
  v.uv = uv;
  v.tangent = glm::vec4(tangent, 1.0f);
  m.vertices.push_back(v);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// One triangle, wound counter-clockwise seen from the side `outward` points to.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const vec3& outward) {
  const vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

MeshRef Finish(Mesh& m) {
  m.RecalculateBounds();
  return std::make_shared<const Mesh>(std::move(m));
}

// A closed convex outline swept straight along an axis: `place(point, t)` puts an outline point at
// t = -0.5 or +0.5 along the sweep in 3D. Neighbouring sides whose normals differ by less than about
// 35 degrees share a smooth normal, so a curve reads as a curve and a bevel as a crease; `uv(i, end,
// along)` gives the texture place of outline point `i` on side `end` (0 or 1 of the side from i to
// i + 1) at `along` (-0.5 or 0.5). The two ends are flat caps, textured at `capUv`.
template <class Place, class Uv>
void Sweep(Mesh& m, const std::vector<vec2>& outline, const vec3& axis, Place&& place, Uv&& uv, const vec2& capUv) {
  const size_t n = outline.size();
  vec2 centre(0.0f);
  for (const vec2& p : outline) centre += p / static_cast<float>(n);
  auto sideNormal = [&](size_t i) {
    const vec2 a = outline[i], b = outline[(i + 1) % n];
    const vec3 along3 = place(b, 0.0f) - place(a, 0.0f);
    vec3 normal = glm::normalize(glm::cross(along3, axis));
    const vec3 mid = place((a + b) * 0.5f, 0.0f);
    if (glm::dot(normal, mid - place(centre, 0.0f)) < 0.0f) normal = -normal;
    return normal;
  };
  std::vector<vec3> normals(n);
  for (size_t i = 0; i < n; ++i) normals[i] = sideNormal(i);
  const float smoothCos = std::cos(35.0f * engine::kPi / 180.0f);
  for (size_t i = 0; i < n; ++i) {
    const vec3 mine = normals[i];
    const vec3 before = normals[(i + n - 1) % n];
    const vec3 after = normals[(i + 1) % n];
    const vec3 n0 = glm::dot(mine, before) > smoothCos ? glm::normalize(mine + before) : mine;
    const vec3 n1 = glm::dot(mine, after) > smoothCos ? glm::normalize(mine + after) : mine;
    const vec2 a = outline[i], b = outline[(i + 1) % n];
    const vec3 tangent = glm::normalize(axis);
    const uint32_t a0 = AddVertex(m, place(a, -0.5f), n0, uv(i, 0, -0.5f), tangent);
    const uint32_t a1 = AddVertex(m, place(a, 0.5f), n0, uv(i, 0, 0.5f), tangent);
    const uint32_t b0 = AddVertex(m, place(b, -0.5f), n1, uv(i, 1, -0.5f), tangent);
    const uint32_t b1 = AddVertex(m, place(b, 0.5f), n1, uv(i, 1, 0.5f), tangent);
    AddTriangle(m, a0, b0, b1, mine);
    AddTriangle(m, a0, b1, a1, mine);
  }
  for (float end : {-0.5f, 0.5f}) {
    const vec3 outward = glm::normalize(axis) * (end < 0.0f ? -1.0f : 1.0f);
    const vec3 tangent = std::fabs(axis.y) > 0.5f ? vec3(1.0f, 0.0f, 0.0f) : vec3(0.0f, 1.0f, 0.0f);
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (const vec2& p : outline) AddVertex(m, place(p, end), outward, capUv, tangent);
    for (uint32_t i = 1; i + 1 < n; ++i) AddTriangle(m, first, first + i, first + i + 1, outward);
  }
}

// The hood's side outline (z forward, y up) at its usual size, 13.6 deep and 5 tall: the lip of the
// opening with its bevel, the face curving back as it rises (a quadratic curve that leans out a
// little at the bottom), the crown's bevel, the flat top running back and the back wall. The face
// runs from point 0 to kFaceEnd.
constexpr float kHoodDepth = 13.6f;
constexpr float kHoodHeight = 5.0f;

std::vector<vec2> HoodOutline(int curveSteps, size_t& faceEnd) {
  std::vector<vec2> p = {{-0.40f, 0.0f}, {-0.05f, 0.12f}, {0.0f, 0.40f}};
  const vec2 start(0.0f, 0.40f), control(0.10f, 3.0f), end(-1.2f, 4.55f);
  for (int i = 1; i <= curveSteps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(curveSteps);
    p.push_back((1.0f - t) * (1.0f - t) * start + 2.0f * (1.0f - t) * t * control + t * t * end);
  }
  p.push_back({-1.75f, kHoodHeight});
  faceEnd = p.size() - 1;
  p.push_back({-kHoodDepth, kHoodHeight});
  p.push_back({-kHoodDepth, 0.0f});
  // The curve leans out a hair past its lip: bring its front back to z = 0.
  float front = 0.0f;
  for (const vec2& q : p) front = std::max(front, q.x);
  for (vec2& q : p) q.x -= front;
  p[p.size() - 2].x = p[p.size() - 1].x = -kHoodDepth;
  return p;
}

// A spot of the textures' plain border, for the sides nobody looks at.
constexpr vec2 kHoodPlainUv{0.01f, 0.5f};

MeshRef Hood(const vec3& size, int segments) {
  size_t faceEnd = 0;
  std::vector<vec2> outline = HoodOutline(std::clamp(segments / 2, 4, 16), faceEnd);
  const vec2 scale(size.z / kHoodDepth, size.y / kHoodHeight);
  for (vec2& p : outline) p *= scale;
  // The face's v runs with its length, 0 at the lip's underside to 1 at the crown.
  std::vector<float> v(outline.size(), 0.0f);
  for (size_t i = 1; i <= faceEnd; ++i) v[i] = v[i - 1] + glm::length(outline[i] - outline[i - 1]);
  for (size_t i = 0; i <= faceEnd; ++i) v[i] /= v[faceEnd];
  Mesh m;
  const auto place = [&](const vec2& p, float t) { return vec3(t * size.x, p.y, p.x); };
  const auto uv = [&](size_t i, int end, float along) {
    if (i >= faceEnd) return kHoodPlainUv;
    // The player looks along -z with +x on the left: u = 0 at the left end.
    return vec2(0.5f - along, v[i + static_cast<size_t>(end)]);
  };
  Sweep(m, outline, vec3(1.0f, 0.0f, 0.0f), place, uv, kHoodPlainUv);
  return Finish(m);
}

constexpr float kFascia = 0.15f;  // how far the kickback's bevelled front stands out from its box

MeshRef Kickback(const vec3& size, int /*segments*/) {
  const float hx = 0.5f * size.x, hz = 0.5f * size.z;
  // Plan view (x, z): the two panel faces and the bevelled fascia at the front.
  const std::vector<vec2> outline = {{-hx, -hz}, {-hx, hz}, {-0.45f * hx, hz + kFascia}, {0.45f * hx, hz + kFascia},
                                     {hx, hz}, {hx, -hz}};
  Mesh m;
  const auto place = [&](const vec2& p, float t) { return vec3(p.x, t * size.y, p.y); };
  const auto uv = [&](size_t i, int end, float along) {
    const vec2 p = outline[(i + static_cast<size_t>(end)) % outline.size()];
    const float v = along + 0.5f;
    if (i == 0 || i == 4) return vec2(std::clamp((p.y + hz) / size.z, 0.0f, 1.0f) * 0.97f, v);
    return vec2(0.985f, v);  // the fascia wears the trim at the texture's right edge
  };
  Sweep(m, outline, vec3(0.0f, 1.0f, 0.0f), place, uv, vec2(0.985f, 0.5f));
  return Finish(m);
}

MeshRef Badge(const vec3& size, int segments) {
  const float hx = 0.5f * size.x, hy = 0.5f * size.y;
  const float r = 0.3f * std::min(size.x, size.y);
  const int perCorner = std::clamp(segments / 6, 2, 8);
  std::vector<vec2> outline;
  const vec2 centres[4] = {{hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}, {hx - r, -hy + r}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k <= perCorner; ++k) {
      const float a = (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(perCorner)) * 0.5f * engine::kPi;
      outline.push_back(centres[c] + r * vec2(std::cos(a), std::sin(a)));
    }
  }
  Mesh m;
  // The sides and back are the plaque's rim colour; the front is drawn apart, textured across.
  const auto place = [&](const vec2& p, float t) { return vec3(p.x, p.y, t * size.z); };
  Sweep(m, outline, vec3(0.0f, 0.0f, 1.0f), place, [](size_t, int, float) { return vec2(0.5f, 0.01f); },
        vec2(0.5f, 0.01f));
  // Replace the front cap's texture places with the face's own.
  const size_t frontCap = m.vertices.size() - outline.size();
  for (size_t i = 0; i < outline.size(); ++i) {
    const vec2 p = outline[i];
    m.vertices[frontCap + i].uv = vec2(0.5f - p.x / size.x, 0.5f + p.y / size.y);
    m.vertices[frontCap + i].tangent = glm::vec4(-1.0f, 0.0f, 0.0f, 1.0f);
  }
  return Finish(m);
}

}  // namespace

std::string LaneNumberTexture(int number) { return "Lane Number " + std::to_string(number); }

void RegisterPinsetterMeshes(engine::MeshLibrary& meshes) {
  meshes.RegisterShape("pinsetter_hood", Hood);
  meshes.RegisterShape("pinsetter_kickback", Kickback);
  meshes.RegisterShape("pinsetter_badge", Badge);
}

void RegisterPinsetter(engine::Engine& engine) {
  RegisterPinsetterMeshes(engine.meshes());
  RegisterPinsetterTextures(engine.textures());
}

}  // namespace content
