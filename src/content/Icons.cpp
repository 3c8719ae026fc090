#include "content/Icons.h"

#include <array>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/ui/IconShapes.h"
#include "engine/ui/Icons.h"

namespace content {
namespace {

using namespace engine::icon_shapes;

float Pause(vec2 p) { return Union(Box(p, {-0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f), Box(p, {0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f)); }

float Play(vec2 p) {
  return Polygon(p, std::array<vec2, 3>{vec2(-0.36f, -0.56f), vec2(0.56f, 0.0f), vec2(-0.36f, 0.56f)}) - 0.08f;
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

}  // namespace

void RegisterGameIcons(engine::IconLibrary& icons) {
  icons.Register("pause", Pause);
  icons.Register("play", Play);
  const std::array<vec2, 10> star = StarPoints();
  icons.RegisterPolygon("star", std::vector<vec2>(star.begin(), star.end()), kStarCentre);
  icons.Register("arrow_left", ArrowLeft);
  icons.Register("arrow_right", ArrowRight);
  icons.Register("close", Close);
  icons.Register("gear", Gear);
  icons.Register("sun", Sun);
  icons.Register("moon", Moon);
  icons.Register("pin", Pin);
  icons.Register("ball", Ball);
  icons.Register("music", Music);
  icons.Register("sound", Sound);
  icons.Register("share", Share);
  icons.Register("trophy", Trophy);
}

}  // namespace content
