#include "engine/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/MathUtil.h"

namespace engine {
namespace {

using glm::vec2;

// Each icon is a signed distance (negative inside) over the square -1..1 with y up; the pixel's
// coverage is read off the distance, which gives one-pixel anti-aliasing at any size.

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float Box(vec2 p, vec2 c, vec2 half, float round) {
  vec2 q = glm::abs(p - c) - half + round;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

template <size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Ring(vec2 p, vec2 c, float r, float half) { return std::fabs(glm::length(p - c) - r) - half; }

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

// p folded into one of `count` equal sectors around the centre, the sector's middle along +x.
vec2 Fold(vec2 p, int count) {
  const float sector = engine::kTwoPi / static_cast<float>(count);
  float a = std::atan2(p.y, p.x);
  a = a - sector * std::floor(a / sector + 0.5f);
  float r = glm::length(p);
  return {r * std::cos(a), r * std::sin(a)};
}

float Pause(vec2 p) { return Union(Box(p, {-0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f), Box(p, {0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f)); }

float Play(vec2 p) {
  return Polygon(p, std::array<vec2, 3>{vec2(-0.36f, -0.56f), vec2(0.56f, 0.0f), vec2(-0.36f, 0.56f)}) - 0.08f;
}

float Check(vec2 p) {
  return Union(Segment(p, {-0.6f, 0.02f}, {-0.2f, -0.4f}, 0.12f), Segment(p, {-0.2f, -0.4f}, {0.62f, 0.48f}, 0.12f));
}

constexpr vec2 kStarCentre{0.0f, -0.06f};

std::array<vec2, 10> StarPoints() {
  std::array<vec2, 10> v;
  for (int i = 0; i < 10; ++i) {
    float a = 0.5f * engine::kPi + static_cast<float>(i) * (0.2f * engine::kPi);
    float r = i % 2 == 0 ? 0.9f : 0.37f;
    v[static_cast<size_t>(i)] = kStarCentre + vec2(r * std::cos(a), r * std::sin(a));
  }
  return v;
}

float Star(vec2 p) { return Polygon(p, StarPoints()); }

float ArrowLeft(vec2 p) {
  return Union(Segment(p, {-0.58f, 0.0f}, {0.62f, 0.0f}, 0.1f),
               Union(Segment(p, {-0.58f, 0.0f}, {-0.14f, 0.44f}, 0.1f), Segment(p, {-0.58f, 0.0f}, {-0.14f, -0.44f}, 0.1f)));
}

float Close(vec2 p) {
  return Union(Segment(p, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.12f), Segment(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.12f));
}

float Gear(vec2 p) {
  float body = Circle(p, {0.0f, 0.0f}, 0.62f);
  float tooth = Box(Fold(p, 8), {0.76f, 0.0f}, {0.16f, 0.15f}, 0.04f);
  return Cut(Union(body, tooth), Circle(p, {0.0f, 0.0f}, 0.26f));
}

float Sun(vec2 p) {
  return Union(Circle(p, {0.0f, 0.0f}, 0.38f), Segment(Fold(p, 8), {0.56f, 0.0f}, {0.84f, 0.0f}, 0.07f));
}

float Moon(vec2 p) { return Cut(Circle(p, {-0.06f, 0.0f}, 0.72f), Circle(p, {0.34f, 0.28f}, 0.6f)); }

// A bowling pin: head, neck and belly run smoothly into each other; a band at the neck is left out
// where the pin's stripes would be.
float Pin(vec2 p) {
  float head = Circle(p, {0.0f, 0.58f}, 0.2f);
  float neck = Segment(p, {0.0f, 0.5f}, {0.0f, 0.05f}, 0.1f);
  float belly = std::max(Circle(p, {0.0f, -0.34f}, 0.42f), -(p.y + 0.88f));
  float pin = SmoothUnion(SmoothUnion(head, neck, 0.12f), belly, 0.2f);
  return Cut(pin, Box(p, {0.0f, 0.26f}, {0.4f, 0.028f}, 0.0f));
}

float Ball(vec2 p) {
  float holes = Union(Circle(p, {-0.2f, 0.38f}, 0.1f), Union(Circle(p, {0.12f, 0.46f}, 0.1f), Circle(p, {-0.02f, 0.12f}, 0.11f)));
  return Cut(Circle(p, {0.0f, 0.0f}, 0.86f), holes);
}

float Music(vec2 p) {
  auto head = [&](vec2 c) { return (glm::length((p - c) * vec2(1.0f, 1.3f)) - 0.2f) / 1.3f; };
  float heads = Union(head({-0.4f, -0.52f}), head({0.42f, -0.36f}));
  float stems = Union(Segment(p, {-0.22f, -0.5f}, {-0.22f, 0.58f}, 0.055f), Segment(p, {0.6f, -0.34f}, {0.6f, 0.74f}, 0.055f));
  float beam = Segment(p, {-0.22f, 0.62f}, {0.6f, 0.78f}, 0.11f);
  return Union(heads, Union(stems, beam));
}

float Sound(vec2 p) {
  float box = Box(p, {-0.56f, 0.0f}, {0.16f, 0.2f}, 0.03f);
  float cone = Polygon(p, std::array<vec2, 4>{vec2(-0.46f, -0.2f), vec2(-0.06f, -0.56f), vec2(-0.06f, 0.56f), vec2(-0.46f, 0.2f)});
  vec2 q = p - vec2(-0.06f, 0.0f);
  float wedge = std::max(glm::dot(q, vec2(-0.7071f, 0.7071f)), glm::dot(q, vec2(-0.7071f, -0.7071f)));
  float waves = std::max(Union(Ring(p, {-0.06f, 0.0f}, 0.36f, 0.06f), Ring(p, {-0.06f, 0.0f}, 0.64f, 0.06f)), wedge);
  return Union(Union(box, cone), waves);
}

float Share(vec2 p) {
  vec2 a(0.45f, 0.55f), b(-0.45f, 0.0f), c(0.45f, -0.55f);
  float dots = Union(Circle(p, a, 0.2f), Union(Circle(p, b, 0.2f), Circle(p, c, 0.2f)));
  return Union(dots, Union(Segment(p, a, b, 0.065f), Segment(p, b, c, 0.065f)));
}

float Trophy(vec2 p) {
  float cup = std::max(Circle(p, {0.0f, 0.32f}, 0.5f), p.y - 0.76f);
  float handles = Union(Ring(p, {-0.5f, 0.44f}, 0.18f, 0.05f), Ring(p, {0.5f, 0.44f}, 0.18f, 0.05f));
  float stem = Box(p, {0.0f, -0.34f}, {0.08f, 0.2f}, 0.0f);
  float base = Box(p, {0.0f, -0.64f}, {0.36f, 0.1f}, 0.04f);
  return Union(Union(cup, handles), Union(stem, base));
}

float ArrowRight(vec2 p) { return ArrowLeft({-p.x, p.y}); }

struct Shape {
  const char* name;
  float (*distance)(vec2);
};

constexpr Shape kShapes[] = {
    {"pause", Pause}, {"play", Play},   {"check", Check}, {"star", Star},   {"arrow_left", ArrowLeft},
    {"arrow_right", ArrowRight},        {"close", Close}, {"gear", Gear},   {"sun", Sun},
    {"moon", Moon},   {"pin", Pin},     {"ball", Ball},   {"music", Music}, {"sound", Sound},
    {"share", Share}, {"trophy", Trophy},
};

const Shape* FindShape(const std::string& name) {
  for (const Shape& s : kShapes)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace

bool IsIcon(const std::string& name) { return FindShape(name) != nullptr; }

std::vector<std::string> IconNames() {
  std::vector<std::string> names;
  for (const Shape& s : kShapes) names.push_back(s.name);
  return names;
}

Image DrawIcon(const std::string& name, int size) {
  const Shape* shape = FindShape(name);
  if (!shape || size < 1 || size > 1024) return {};
  Image img(size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
      float coverage = std::clamp(0.5f - shape->distance(p) / pixel, 0.0f, 1.0f);
      uint8_t* px = img.at(x, y);
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  return img;
}

bool IconPolygon(const std::string& name, std::vector<glm::vec2>& outline, glm::vec2& centre) {
  if (name != "star") return false;
  const std::array<vec2, 10> v = StarPoints();
  outline.assign(v.begin(), v.end());
  centre = kStarCentre;
  return true;
}

std::vector<glm::ivec2> CoveredCells(const Image& image, int cells) {
  std::vector<glm::ivec2> out;
  if (image.empty() || cells < 1) return out;
  // A fragment inside a cell samples texels up to one beyond the cell's edges (bilinear filtering
  // of the texel centres), so those count for the cell too.
  auto span = [cells](int cell, int size, int& lo, int& hi) {
    lo = std::max(cell * size / cells - 1, 0);
    hi = std::min(((cell + 1) * size + cells - 1) / cells, size - 1);
  };
  for (int cy = 0; cy < cells; ++cy) {
    int y0, y1;
    span(cy, image.height, y0, y1);
    for (int cx = 0; cx < cells; ++cx) {
      int x0, x1;
      span(cx, image.width, x0, x1);
      bool covered = false;
      for (int y = y0; y <= y1 && !covered; ++y)
        for (int x = x0; x <= x1 && !covered; ++x) covered = image.at(x, y)[3] > 0;
      if (covered) out.push_back({cx, cy});
    }
  }
  return out;
}

}  // namespace engine
