#include "engine/render/TextureLibrary.h"

#include <atomic>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/TextureCanvas.h"

namespace engine {
namespace {

using namespace texture_canvas;
namespace tn = texture_noise;

// Beyond this a texture would cost hundreds of megabytes; such a request is a mistake, not a wish.
constexpr int kMaxSize = 4096;

// The engine's own recipes: the sky's clouds, a soft dot for sprites and effects, and a plain
// pattern for tests.

// A white dot for particles: alpha falls smoothly from the middle to nothing at the edge.
void SoftParticle(Canvas& c, uint32_t) {
  Fill(c, [&](float u, float v) {
    const float r = glm::length(vec2(u - 0.5f, v - 0.5f)) * 2.0f;
    const float t = texture_canvas::Clamp01(1.0f - r);
    return Texel{vec3(1.0f), 0.0f, t * t * (3.0f - 2.0f * t)};
  });
}

// Tileable soft cloud: white, its shape all in the alpha.
void Cloud(Canvas& c, uint32_t seed) {
  const uint32_t s1 = tn::SubSeed(seed, 1), s2 = tn::SubSeed(seed, 2);
  Fill(c, [&](float u, float v) {
    const float w = tn::Fbm(u, v, 3, 3, 3, s1);
    const float n = tn::Fbm(u + 0.08f * w, v + 0.08f * w, 3, 3, 6, s2);
    return Texel{vec3(1.0f), n, Smooth(-0.1f, 0.38f, n)};
  });
}

// A neutral test pattern: eight by eight squares, the light ones raised with bevelled edges. The
// wrap falls in the middle of a square, so it tiles without a seam.
void Checker(Canvas& c, uint32_t) {
  constexpr float kSquares = 8.0f;
  const vec3 dark = Hex(0x3c3c44), light = Hex(0xc8c8c0);
  Fill(c, [&](float u, float v) {
    const float x = u * kSquares + 0.5f, y = v * kSquares + 0.5f;
    const bool raised = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) % 2 == 0;
    const float edge = std::min(std::min(Frac(x), 1.0f - Frac(x)), std::min(Frac(y), 1.0f - Frac(y))) / kSquares;
    const float bevel = Smooth(0.0f, 0.01f, edge);
    return Texel{raised ? Mix(dark, light, 0.6f + 0.4f * bevel) : dark, raised ? bevel : 0.0f};
  });
}

// FNV-1a of the name: each texture gets its own stable seed, the same on every machine and run.
uint32_t SeedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char ch : name) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

uint8_t ToByte(float x) { return static_cast<uint8_t>(texture_canvas::Clamp01(x) * 255.0f + 0.5f); }

Image ColourImage(const Canvas& c) {
  Image img(c.size, c.size);
  for (size_t k = 0; k < c.colour.size(); ++k) {
    uint8_t* p = &img.rgba[k * 4];
    p[0] = ToByte(c.colour[k].x);
    p[1] = ToByte(c.colour[k].y);
    p[2] = ToByte(c.colour[k].z);
    p[3] = ToByte(c.alpha[k]);
  }
  return img;
}

// Tangent-space normals from the height field by central differences that wrap round the edges,
// with +x along u and +y along v (towards row 0).
Image NormalImage(const Canvas& c, float depth) {
  const int n = c.size;
  Image img(n, n);
  const float scale = depth * static_cast<float>(n) * 0.5f;
  auto h = [&](int x, int y) { return c.height[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)]; };
  for (int y = 0; y < n; ++y) {
    const int up = (y + n - 1) % n;
    const int down = (y + 1) % n;
    for (int x = 0; x < n; ++x) {
      const int left = (x + n - 1) % n;
      const int right = (x + 1) % n;
      const float du = (h(right, y) - h(left, y)) * scale;
      const float dv = (h(x, up) - h(x, down)) * scale;
      const vec3 normal = glm::normalize(vec3(-du, -dv, 1.0f));
      uint8_t* p = img.at(x, y);
      p[0] = ToByte(normal.x * 0.5f + 0.5f);
      p[1] = ToByte(normal.y * 0.5f + 0.5f);
      p[2] = ToByte(normal.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

TextureLibrary::TextureLibrary(int size) : size_(size) {
  Register("Soft Particle", SoftParticle, 0.0f);
  Register("Cloud", Cloud, 0.004f);
  Register("Checker", Checker, 0.004f);
}

void TextureLibrary::Register(const std::string& name, Paint paint, float depth, int scale) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!KnowsLocked(name)) order_.push_back(name);
  recipes_[name] = Recipe{std::move(paint), depth, std::clamp(scale, 1, 4)};
  made_.erase(name);
  added_.erase(name);
}

void TextureLibrary::Add(const std::string& name, Image albedo) {
  auto set = std::make_shared<TextureSet>();
  set->name = name;
  set->normal = Image(albedo.width, albedo.height);
  for (size_t i = 0; i + 3 < set->normal.rgba.size(); i += 4) {
    set->normal.rgba[i] = 128;
    set->normal.rgba[i + 1] = 128;
    set->normal.rgba[i + 2] = 255;
    set->normal.rgba[i + 3] = 255;
  }
  set->albedo = std::move(albedo);
  std::lock_guard<std::mutex> lock(mutex_);
  if (recipes_.count(name)) return;  // a painted texture keeps its name
  added_.insert(name);
  made_[name] = std::move(set);
}

bool TextureLibrary::Knows(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return KnowsLocked(name);
}

std::vector<std::string> TextureLibrary::Names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return order_;
}

std::shared_ptr<const TextureSet> TextureLibrary::Get(const std::string& name) {
  int size = size_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!KnowsLocked(name)) return nullptr;
    auto it = made_.find(name);
    if (it != made_.end()) return it->second;
    if (auto r = recipes_.find(name); r != recipes_.end()) size = std::min(size_ * r->second.scale, 4096);
  }
  // Made outside the lock so several textures can be made at once; should two threads make the
  // same one, the first kept is the one everybody gets.
  auto made = std::make_shared<const TextureSet>(Make(name, size));
  std::lock_guard<std::mutex> lock(mutex_);
  return made_.emplace(name, std::move(made)).first->second;
}

void TextureLibrary::Prepare(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& n : names)
      if (KnowsLocked(n) && !made_.count(n) && std::find(missing.begin(), missing.end(), n) == missing.end())
        missing.push_back(n);
  }
  if (missing.size() < 2) {
    for (const std::string& n : missing) Get(n);
    return;
  }
  unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(missing.size())));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < missing.size(); k = next++) Get(missing[k]);
  };
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < workers; ++i) {
    try {
      pool.emplace_back(work);
    } catch (const std::exception&) {
      break;  // no more threads to be had (memory runs short): this one takes its share
    }
  }
  work();
  for (std::thread& t : pool) t.join();
}

TextureSet TextureLibrary::Make(const std::string& name, int size) const {
  TextureSet set;
  set.name = name;
  Recipe recipe;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = recipes_.find(name);
    if (it == recipes_.end()) return set;
    recipe = it->second;
  }
  if (size < 1 || size > kMaxSize) return set;
  Canvas canvas(size);
  recipe.paint(canvas, SeedOf(name));
  set.albedo = ColourImage(canvas);
  set.normal = NormalImage(canvas, recipe.depth);
  return set;
}

}  // namespace engine
