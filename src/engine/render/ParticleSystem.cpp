#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using Problems = std::vector<std::pair<std::string, std::string>>;

constexpr float kMaxSeconds = 1e5f;   // a little over a day: longer is a typo
constexpr float kMaxUnits = 1e5f;     // sizes, speeds, radii
constexpr float kMaxRate = 1e6f;      // particles per second; maxParticles caps what is kept anyway
constexpr float kMaxColor = 100.0f;   // linear; over 1 only makes sense for additive glow
constexpr double kMinCycle = 0.01;    // seconds: a loop shorter than this would spin in one frame
constexpr long kMaxCyclesPerFrame = 64;

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

/// A scene value brought into [lo, hi]; a value that is not a number takes `fallback`.
float Checked(const char* field, float v, float lo, float hi, float fallback, Problems* problems) {
  if (!std::isfinite(v)) {
    if (problems) problems->push_back({field, std::string(field) + " is not a finite number; using " + Number(fallback)});
    return fallback;
  }
  if (v < lo || v > hi) {
    float c = std::clamp(v, lo, hi);
    if (problems)
      problems->push_back({field, std::string(field) + " " + Number(v) + " is out of range " + Number(lo) + ".." +
                                      Number(hi) + "; using " + Number(c)});
    return c;
  }
  return v;
}

glm::vec2 Checked2(const char* field, glm::vec2 v, float lo, float hi, glm::vec2 fallback, Problems* problems) {
  return {Checked(field, v.x, lo, hi, fallback.x, problems), Checked(field, v.y, lo, hi, fallback.y, problems)};
}

glm::vec4 CheckedColor(const char* field, glm::vec4 v, glm::vec4 fallback, Problems* problems) {
  for (int i = 0; i < 4; ++i) v[i] = Checked(field, v[i], 0.0f, i == 3 ? 1.0f : kMaxColor, fallback[i], problems);
  return v;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

}  // namespace

ParticleSystem::Settings ParticleSystem::Read(Problems* problems) const {
  Settings s;
  s.duration = Checked("duration", duration, 0.0f, kMaxSeconds, 1.0f, problems);
  s.startDelay = Checked("startDelay", startDelay, 0.0f, kMaxSeconds, 0.0f, problems);
  s.lifetime = Checked2("startLifetime", startLifetime, 0.0f, kMaxSeconds, {0.6f, 1.0f}, problems);
  s.speed = Checked2("startSpeed", startSpeed, -kMaxUnits, kMaxUnits, {2.0f, 4.0f}, problems);
  s.size = Checked2("startSize", startSize, 0.0f, kMaxUnits, {0.2f, 0.4f}, problems);
  s.endSize = Checked("endSize", endSize, 0.0f, 1000.0f, 0.2f, problems);
  s.startColor = CheckedColor("startColor", startColor, {1.0f, 0.9f, 0.6f, 1.0f}, problems);
  s.endColor = CheckedColor("endColor", endColor, {1.0f, 0.4f, 0.1f, 0.0f}, problems);
  s.gravity = Checked("gravity", gravity, -1000.0f, 1000.0f, 0.0f, problems);
  s.drag = Checked("drag", drag, 0.0f, 1000.0f, 0.0f, problems);
  s.emissionRate = Checked("emissionRate", emissionRate, 0.0f, kMaxRate, 0.0f, problems);
  s.shapeAngle = Checked("shapeAngle", shapeAngle, 0.0f, 180.0f, 25.0f, problems);
  s.shapeRadius = Checked("shapeRadius", shapeRadius, 0.0f, kMaxUnits, 0.0f, problems);
  s.speedStretch = Checked("speedStretch", speedStretch, 0.0f, 10.0f, 0.0f, problems);
  s.maxParticles = std::clamp(maxParticles, 0, kParticleCap);
  if (problems && s.maxParticles != maxParticles)
    problems->push_back({"maxParticles", "maxParticles " + std::to_string(maxParticles) + " is out of range 0.." +
                                             std::to_string(kParticleCap) + "; using " +
                                             std::to_string(s.maxParticles)});
  s.bursts.reserve(bursts.size());
  for (const glm::vec2& b : bursts) {
    glm::vec2 c(Checked("bursts", b.x, 0.0f, kMaxSeconds, 0.0f, problems),
                std::round(Checked("burst count", b.y, 0.0f, static_cast<float>(kParticleCap), 0.0f, problems)));
    if (problems && c.x > s.duration)
      problems->push_back({"late burst", "bursts: one at " + Number(c.x) + " s comes after the duration (" +
                                         Number(s.duration) + " s) and never fires"});
    s.bursts.push_back(c);
  }
  std::string name = Lower(shape);
  if (name == "sphere") {
    s.shape = Shape::Sphere;
  } else if (name == "hemisphere") {
    s.shape = Shape::Hemisphere;
  } else if (name == "cone") {
    s.shape = Shape::Cone;
  } else if (name == "point") {
    s.shape = Shape::Point;
  } else {
    s.shape = Shape::Sphere;
    if (problems)
      problems->push_back({"shape", "shape \"" + shape + "\" is unknown (sphere, hemisphere, cone, point); using sphere"});
  }
  return s;
}

float ParticleSystem::totalDuration() const {
  Settings s = Read(nullptr);
  return s.startDelay + s.duration + std::max(s.lifetime.x, s.lifetime.y);
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  elapsed_ = 0.0;
  cycle_ = 0;
  rateCarry_ = 0.0;
  fired_.assign(bursts.size(), false);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  Settings s = Read(nullptr);
  Spawn(s, std::clamp(count, 0, kParticleCap), 0.0f);
}

BlendMode ParticleSystem::blend() const { return additive ? BlendMode::Additive : BlendMode::Alpha; }

void ParticleSystem::Awake() {
  // Its own generator, drawn from the game's: the same seed gives the same sparks, and the
  // particles do not shift the game's own random sequence by how many they are.
  rng_.seed(static_cast<uint32_t>(engine().random().Range(0, std::numeric_limits<int>::max())));
}

void ParticleSystem::OnEnable() {
  if (!playOnAwake) return;
  Clear();
  playing_ = false;
  Play();
}

void ParticleSystem::Update() {
  Problems problems;
  Settings s = Read(&problems);
  for (const auto& [field, message] : problems)
    if (warned_.insert(field).second) Log::Warning("ParticleSystem on '" + gameObject().name() + "': " + message);

  const float dt = engine().time().deltaTime();
  if (!(dt > 0.0f)) return;  // game time stands still
  const glm::vec3 g = Gravity(s);
  for (Particle& p : particles_) {
    p.age += dt;
    Integrate(p, g, s.drag, dt);
  }
  std::erase_if(particles_, [](const Particle& p) { return !(p.age < p.lifetime); });
  if (playing_) RunTimeline(s, dt);
  for (Particle& p : particles_) Refresh(p, s);
}

void ParticleSystem::RunTimeline(const Settings& s, double dt) {
  const double t0 = elapsed_, t1 = elapsed_ + dt;
  elapsed_ = t1;
  if (t1 < s.startDelay) return;
  // Times since the emission began: this frame covers (a, b].
  double a = std::max(0.0, t0 - s.startDelay);
  const double b = t1 - s.startDelay;
  const double len = loop ? std::max<double>(s.duration, kMinCycle) : s.duration;
  if (fired_.size() != s.bursts.size()) fired_.resize(s.bursts.size(), false);

  // A long frame over a short loop: the cycles it skips entirely would overflow maxParticles anyway.
  if (loop) {
    long last = static_cast<long>(std::floor(b / len));
    if (last - cycle_ > kMaxCyclesPerFrame) {
      cycle_ = last - kMaxCyclesPerFrame;
      std::fill(fired_.begin(), fired_.end(), false);
      rateCarry_ = 0.0;
      a = std::max(a, static_cast<double>(cycle_) * len);
    }
  }

  for (long guard = 0; guard <= kMaxCyclesPerFrame + 1; ++guard) {
    const double cs = static_cast<double>(cycle_) * len, ce = cs + len;
    const double from = std::max(a, cs), to = std::min(b, ce);
    for (size_t i = 0; i < s.bursts.size(); ++i) {
      if (fired_[i] || s.bursts[i].x > to - cs) continue;
      fired_[i] = true;
      Spawn(s, static_cast<int>(s.bursts[i].y), static_cast<float>(std::max(0.0, b - (cs + s.bursts[i].x))));
    }
    if (s.emissionRate > 0.0f && to > from) {
      const double carry = rateCarry_;
      const double total = carry + s.emissionRate * (to - from);
      const double n = std::floor(total);
      rateCarry_ = total - n;
      // Particle k (1..n) was due at from + (k - carry) / rate; only the newest fit when room is short.
      const int room = std::max(0, s.maxParticles - particleCount());
      const int emit = static_cast<int>(std::min(n, static_cast<double>(room)));
      for (int j = 0; j < emit; ++j) {
        double k = n - static_cast<double>(emit - 1 - j);
        double due = from + (k - carry) / s.emissionRate;
        Spawn(s, 1, static_cast<float>(std::max(0.0, b - due)));
      }
    }
    if (b < ce) return;
    if (!loop) {
      playing_ = false;
      return;
    }
    ++cycle_;
    std::fill(fired_.begin(), fired_.end(), false);
  }
}

void ParticleSystem::Spawn(const Settings& s, int count, float age) {
  const int room = s.maxParticles - particleCount();
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform& t = transform();
  const glm::quat rot = t.rotation();
  const glm::vec3 origin = t.position();
  const glm::vec3 g = Gravity(s);
  for (int i = 0; i < count; ++i) {
    glm::vec3 dir(0.0f, 1.0f, 0.0f), offset(0.0f);
    if (s.shape == Shape::Cone) {
      float cosT = 1.0f - Uniform() * (1.0f - std::cos(glm::radians(s.shapeAngle)));
      float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
      float phi = 2.0f * kPi * Uniform();
      dir = {sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
      float r = s.shapeRadius * std::sqrt(Uniform()), psi = 2.0f * kPi * Uniform();
      offset = {r * std::cos(psi), 0.0f, r * std::sin(psi)};  // a disc across the cone's base
    } else {
      float z = 2.0f * Uniform() - 1.0f, phi = 2.0f * kPi * Uniform();
      float rxy = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {rxy * std::cos(phi), z, rxy * std::sin(phi)};
      if (s.shape == Shape::Hemisphere) dir.y = std::fabs(dir.y);
      if (s.shape != Shape::Point) offset = dir * (s.shapeRadius * std::cbrt(Uniform()));
    }
    Particle p;
    p.velocity = dir * Between(s.speed);
    p.position = offset;
    if (worldSpace) {
      p.position = origin + rot * offset;
      p.velocity = rot * p.velocity;
    }
    p.lifetime = Between(s.lifetime);
    p.startSize = Between(s.size);
    if (age > 0.0f) Integrate(p, g, s.drag, age);
    p.age = age;
    if (!(p.age < p.lifetime)) continue;  // born and gone within this frame
    Refresh(p, s);
    particles_.push_back(p);
  }
}

void ParticleSystem::Integrate(Particle& p, const glm::vec3& g, float dragPerSecond, float dt) const {
  p.velocity += g * dt;
  if (dragPerSecond > 0.0f) p.velocity *= std::exp(-dragPerSecond * dt);
  p.position += p.velocity * dt;
}

void ParticleSystem::Refresh(Particle& p, const Settings& s) const {
  float f = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  p.size = p.startSize * glm::mix(1.0f, s.endSize, f);
  p.color = glm::mix(s.startColor, s.endColor, f);
}

glm::vec3 ParticleSystem::Gravity(const Settings& s) const {
  if (s.gravity == 0.0f) return glm::vec3(0.0f);
  glm::vec3 g = engine().physics().settings().gravity * s.gravity;
  return worldSpace ? g : glm::inverse(transform().rotation()) * g;
}

float ParticleSystem::Uniform() { return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f); }

float ParticleSystem::Between(const glm::vec2& range) { return glm::mix(range.x, range.y, Uniform()); }

void ParticleSystem::AppendBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                                      std::vector<ColorVertex>& out) const {
  if (particles_.empty() || !isActiveAndEnabled()) return;
  const Transform& t = transform();
  const glm::quat rot = t.rotation();
  const glm::vec3 origin = t.position();
  const float stretch = Checked("speedStretch", speedStretch, 0.0f, 10.0f, 0.0f, nullptr);
  out.reserve(out.size() + particles_.size() * 6);
  for (const Particle& p : particles_) {
    glm::vec3 c = worldSpace ? p.position : origin + rot * p.position;
    glm::vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
    if (stretch > 0.0f) {
      // The sprite's long side follows the motion across the view: its "up" turns to the motion and
      // its "right" a quarter turn clockwise of it, so the winding stays the same.
      const glm::vec3 v = worldSpace ? p.velocity : rot * p.velocity;
      const glm::vec2 across(glm::dot(v, cameraRight), glm::dot(v, cameraUp));
      const float speed = glm::length(across);
      if (speed > 1e-4f) {
        const glm::vec2 d = across / speed;
        const glm::vec3 along = cameraRight * d.x + cameraUp * d.y, side = cameraRight * d.y - cameraUp * d.x;
        r = side * (p.size * 0.5f);
        u = along * ((p.size + speed * stretch) * 0.5f);
      }
    }
    ColorVertex bl{c - r - u, {0.0f, 0.0f}, p.color}, br{c + r - u, {1.0f, 0.0f}, p.color};
    ColorVertex tr{c + r + u, {1.0f, 1.0f}, p.color}, tl{c - r + u, {0.0f, 1.0f}, p.color};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
  }
}

}  // namespace engine
