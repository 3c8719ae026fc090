#include "engine/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/IconShapes.h"

namespace engine {
namespace {

using namespace icon_shapes;

// The engine's own mark, a toggle's usual check.
float Check(vec2 p) {
  return Union(Segment(p, {-0.6f, 0.02f}, {-0.2f, -0.4f}, 0.12f), Segment(p, {-0.2f, -0.4f}, {0.62f, 0.48f}, 0.12f));
}

}  // namespace

IconLibrary::IconLibrary() { Register("check", Check); }

void IconLibrary::Add(const std::string& name, Shape shape) {
  if (!Knows(name)) order_.push_back(name);
  shapes_[name] = std::move(shape);
}

void IconLibrary::Register(const std::string& name, Distance distance) { Add(name, Shape{std::move(distance), {}, {}}); }

void IconLibrary::RegisterPolygon(const std::string& name, std::vector<glm::vec2> outline, glm::vec2 centre) {
  if (outline.size() < 3) return;  // no area: nothing to draw or fan
  Distance distance = [outline](vec2 p) { return icon_shapes::Polygon(p, outline); };
  Add(name, Shape{std::move(distance), std::move(outline), centre});
}

bool IconLibrary::Knows(const std::string& name) const { return shapes_.count(name) > 0; }

Image IconLibrary::Draw(const std::string& name, int size) const {
  auto it = shapes_.find(name);
  if (it == shapes_.end() || size < 1 || size > 1024) return {};
  const Distance& distance = it->second.distance;
  Image img(size, size);
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
      float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
      uint8_t* px = img.at(x, y);
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  return img;
}

bool IconLibrary::Polygon(const std::string& name, std::vector<glm::vec2>& outline, glm::vec2& centre) const {
  auto it = shapes_.find(name);
  if (it == shapes_.end() || it->second.outline.empty()) return false;
  outline = it->second.outline;
  centre = it->second.centre;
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
