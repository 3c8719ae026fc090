#include "engine/render/MeshOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Positions closer than this (in the mesh's units) are one vertex of the shape.
constexpr float kWeld = 1e-5f;

struct Key {
  int64_t x, y, z;
  bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    auto mix = [](int64_t v, uint64_t prime) { return static_cast<uint64_t>(v) * prime; };
    return static_cast<size_t>(mix(k.x, 73856093u) ^ mix(k.y, 19349663u) ^ mix(k.z, 83492791u));
  }
};

}  // namespace

MeshOutline::MeshOutline(const Mesh& mesh) {
  std::unordered_map<Key, uint32_t, KeyHash> welded;
  std::vector<uint32_t> place(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3& p = mesh.vertices[i].position;
    const Key k{std::llround(p.x / kWeld), std::llround(p.y / kWeld), std::llround(p.z / kWeld)};
    place[i] = welded.emplace(k, static_cast<uint32_t>(welded.size())).first->second;
  }
  const glm::vec4 none(0.0f, 0.0f, 0.0f, 1.0f);  // no point lies above it
  std::vector<bool> shared;  // whether an edge has its second face
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> found;  // the two places, lower first -> edge
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t v[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    if (v[0] >= place.size() || v[1] >= place.size() || v[2] >= place.size()) continue;
    const glm::vec3 a = mesh.vertices[v[0]].position, b = mesh.vertices[v[1]].position, c = mesh.vertices[v[2]].position;
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (!(length > 1e-12f) || place[v[0]] == place[v[1]] || place[v[1]] == place[v[2]] || place[v[0]] == place[v[2]])
      continue;
    const glm::vec4 plane(n / length, glm::dot(n / length, a));
    for (int k = 0; k < 3; ++k) {
      const uint32_t from = v[k], to = v[(k + 1) % 3];
      const auto key = std::minmax(place[from], place[to]);
      auto [it, isNew] = found.emplace(key, static_cast<uint32_t>(edges_.size()));
      if (isNew) {
        edges_.push_back(Edge{{plane, none}, {{from, to}, {from, to}}, {{place[from], place[to]}, {place[from], place[to]}}});
        shared.push_back(false);
      } else if (!shared[it->second]) {  // a third face on one edge: the first two make the shape
        Edge& e = edges_[it->second];
        e.plane[1] = plane;
        e.vertex[1][0] = from;
        e.vertex[1][1] = to;
        e.place[1][0] = place[from];
        e.place[1][1] = place[to];
        shared[it->second] = true;
      }
    }
  }
}

void MeshOutline::Append(const glm::vec3& eye, std::vector<OutlineEdge>& out) const {
  const glm::vec4 at(eye, -1.0f);
  for (const Edge& e : edges_) {
    const bool first = glm::dot(e.plane[0], at) > 0.0f;
    const bool second = glm::dot(e.plane[1], at) > 0.0f;
    if (first == second) continue;
    const int seen = first ? 0 : 1;
    out.push_back({e.vertex[seen][0], e.vertex[seen][1], e.place[seen][0], e.place[seen][1]});
  }
}

}  // namespace engine
