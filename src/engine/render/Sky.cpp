#include "engine/render/Sky.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

// The sky is a small hand-tuned model, not an atmosphere simulation. Three looks are built for the
// sun's height and blended: a high-sun day sky, a low-sun (sunset or sunrise) sky, and a night sky.
// Every blend weight is a smooth function of the hour, so the sky and its light change continuously
// through the whole day, with no jump at sunrise, sunset or midnight.

namespace engine {
namespace {

// Scattering grows as 1 / wavelength^4: red (680 nm), green (550 nm) and blue (440 nm) relative to blue.
constexpr glm::vec3 kRayleighRatio{0.175f, 0.41f, 1.0f};

// The scene's compass. The player looks along -z and +x is the player's left. South lies 40 degrees
// to the left of straight ahead, so the late-morning sun stands high ahead-left and the evening sun
// sets low ahead-right: shadows are short at noon, long at sunset, and always fall back towards the
// camera at an angle instead of straight along the view.
constexpr float kSouthOffsetDegrees = 40.0f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A look parameter read safely: a non-finite value takes the default, the rest its usual range.
float Param(float v, float fallback, float lo, float hi) { return std::clamp(Finite(v, fallback), lo, hi); }

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float MaxComponent(const glm::vec3& c) { return std::max(c.x, std::max(c.y, c.z)); }

// The hour on the 0..24 clock: wraps around the day; an hour that is no number at all reads as noon.
float ClockHour(float hour) {
  if (!std::isfinite(hour)) return 12.0f;
  float h = std::fmod(hour, 24.0f);
  if (h < 0.0f) h += 24.0f;
  return h >= 24.0f ? 0.0f : h;  // -1e-9 wraps to 24.0f in float
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// 1..366, with the month and the day clamped to the calendar.
int DayOfYear(int year, int month, int day) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = std::clamp(month, 1, 12);
  int inMonth = kDays[m - 1] + (m == 2 && IsLeapYear(year) ? 1 : 0);
  int d = std::clamp(day, 1, inMonth);
  int n = d;
  for (int i = 0; i < m - 1; ++i) n += kDays[i] + (i == 1 && IsLeapYear(year) ? 1 : 0);
  return n;
}

// Horizontal unit vector towards a compass azimuth (degrees: 0 north, 90 east, 180 south, 270 west).
glm::vec3 CompassDirection(float azimuthDegrees) {
  float s = glm::radians(kSouthOffsetDegrees);
  glm::vec3 south{std::sin(s), 0.0f, -std::cos(s)};
  glm::vec3 east{std::cos(s), 0.0f, std::sin(s)};  // on the left of someone facing south
  float a = glm::radians(azimuthDegrees);
  return -south * std::cos(a) + east * std::sin(a);
}

// Where the sun stands. Sunrise is at 6:00 and sunset at 18:00 every day; the noon height comes from
// the latitude and the date's declination; the azimuth turns evenly, 15 degrees an hour, from east at
// sunrise through south at noon to west at sunset (and through north below the horizon at midnight).
// The noon sun stands to the scene's south at every latitude: the compass frames the scene, it is
// not geography.
struct SunPlace {
  glm::vec3 direction;
  float elevation;  // degrees
  float height;     // sin(pi (hour - 6) / 12): +1 at noon, 0 at sunrise and sunset, -1 at midnight
};

SunPlace PlaceSun(float hour, int year, int month, int day, float latitude) {
  float declination = 23.44f * std::sin(2.0f * kPi * static_cast<float>(DayOfYear(year, month, day) - 81) / 365.0f);
  float maxElevation = std::clamp(90.0f - std::fabs(latitude - declination), 10.0f, 89.0f);
  SunPlace sun{};
  sun.height = std::sin(kPi * (hour - 6.0f) / 12.0f);
  sun.elevation = maxElevation * sun.height;
  float e = glm::radians(sun.elevation);
  sun.direction = glm::normalize(CompassDirection(15.0f * hour) * std::cos(e) + glm::vec3(0.0f, std::sin(e), 0.0f));
  return sun;
}

// Air mass: how much air the sunlight crosses compared with the sun straight up (Kasten and Young):
// 1 overhead, about 9 at 6 degrees, 38 at the horizon.
float AirMass(float elevationDegrees) {
  float e = std::max(elevationDegrees, 0.0f);
  return 1.0f / (std::sin(glm::radians(e)) + 0.50572f * std::pow(e + 6.07995f, -1.6364f));
}

// The colour of the sunlight after its path through the air, brightest channel 1. Rayleigh scattering
// takes out blue first (white-yellow high up, orange low down); Mie and haze dim all channels alike.
// Softened on purpose: a game's sunset light is orange, not the deep red of the real thing, so the
// path levels off at about 14 air masses and the result is taken to the power 0.6.
glm::vec3 SunTint(float elevationDegrees, float rayleigh, float mie, float haziness) {
  float path = AirMass(elevationDegrees);
  float m = path / std::pow(1.0f + std::pow(path / 14.0f, 4.0f), 0.25f);
  glm::vec3 depth = kRayleighRatio * (0.07f * rayleigh * m) + glm::vec3((0.01f * mie + 0.02f * haziness) * m);
  glm::vec3 t = glm::pow(glm::exp(-depth), glm::vec3(0.6f));
  return t / std::max(MaxComponent(t), 1e-6f);
}

// From direction a (t = 0) to direction b (t = 1) through straight down; neither may point up.
glm::vec3 TurnViaDown(const glm::vec3& a, const glm::vec3& b, float t) {
  const glm::vec3 down{0.0f, -1.0f, 0.0f};
  glm::vec3 d = t < 0.5f ? glm::mix(a, down, 2.0f * t) : glm::mix(down, b, 2.0f * t - 1.0f);
  float length = glm::length(d);
  return length > 1e-6f ? d / length : down;
}

// Non-negative and finite, whatever came in.
glm::vec3 Clean(const glm::vec3& c) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = std::isfinite(c[i]) ? std::max(c[i], 0.0f) : 0.0f;
  return out;
}

}  // namespace

bool Sky::IsDay() const {
  float h = ClockHour(hour);
  return h >= 6.0f && h < 18.0f;
}

SkyState Mix(const SkyState& a, const SkyState& b, float t) {
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 1.0f;
  auto turn = [t](const glm::vec3& from, const glm::vec3& to, const glm::vec3& fallback) {
    glm::vec3 d = glm::mix(from, to, t);
    float length = glm::length(d);
    return length > 1e-4f ? d / length : fallback;
  };
  SkyState s;
  s.sunDirection = turn(a.sunDirection, b.sunDirection, b.sunDirection);
  s.sunElevation = glm::mix(a.sunElevation, b.sunElevation, t);
  s.isDay = t < 0.5f ? a.isDay : b.isDay;
  s.night = glm::mix(a.night, b.night, t);
  s.zenithColor = glm::mix(a.zenithColor, b.zenithColor, t);
  s.horizonColor = glm::mix(a.horizonColor, b.horizonColor, t);
  s.sunGlowColor = glm::mix(a.sunGlowColor, b.sunGlowColor, t);
  s.sunGlowPower = glm::mix(a.sunGlowPower, b.sunGlowPower, t);
  s.groundColor = glm::mix(a.groundColor, b.groundColor, t);
  s.sunDiscColor = glm::mix(a.sunDiscColor, b.sunDiscColor, t);
  s.sunDiscSize = glm::mix(a.sunDiscSize, b.sunDiscSize, t);
  s.lightDirection = turn(a.lightDirection, b.lightDirection, glm::vec3(0.0f, -1.0f, 0.0f));
  s.lightColor = glm::mix(a.lightColor, b.lightColor, t);
  s.ambientColor = glm::mix(a.ambientColor, b.ambientColor, t);
  s.shadowStrength = glm::mix(a.shadowStrength, b.shadowStrength, t);
  s.fogColor = glm::mix(a.fogColor, b.fogColor, t);
  s.fogDensity = glm::mix(a.fogDensity, b.fogDensity, t);
  s.cloudColor = glm::mix(a.cloudColor, b.cloudColor, t);
  s.cloudCover = glm::mix(a.cloudCover, b.cloudCover, t);
  s.cloudSharpness = glm::mix(a.cloudSharpness, b.cloudSharpness, t);
  s.cloudOpacity = glm::mix(a.cloudOpacity, b.cloudOpacity, t);
  return s;
}

void Sky::BeginFade(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) {
    fadeSeconds_ = 0.0f;
    return;
  }
  fadeFrom_ = State();
  fadeSeconds_ = seconds;
  fadeElapsed_ = 0.0f;
}

void Sky::AdvanceFade(float seconds) {
  if (!fading() || !std::isfinite(seconds) || seconds <= 0.0f) return;
  fadeElapsed_ += seconds;
  // A hair's slack: sixty frames of 1/60 s add up to a little under one second in float.
  if (fadeElapsed_ >= fadeSeconds_ * (1.0f - 1e-5f)) fadeSeconds_ = 0.0f;
}

float Sky::FadeProgress() const { return fading() ? std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f) : 1.0f; }

void Sky::Update() { AdvanceFade(engine().time().unscaledDeltaTime()); }

SkyState Sky::State() const {
  if (!fading()) return TargetState();
  // Eased at both ends, so the change neither starts nor stops with a jolt.
  const float t = FadeProgress();
  return Mix(fadeFrom_, TargetState(), t * t * (3.0f - 2.0f * t));
}

SkyState Sky::TargetState() const {
  // What each look parameter does:
  // - rayleighMultiplier: by day, higher deepens and saturates the zenith blue; with a low sun it
  //   reddens the sunlight and the horizon (more scattering along the longer path through the air).
  // - mieMultiplier: the haze glow around the sun, its brightness (0 leaves a faint halo).
  // - directionality: how tight that glow is, sunGlowPower = 4 + 60 directionality^2.
  // - brightness, skyMultiplier: scale the sky's colours (not the scene light).
  // - contrast: how far the zenith and the horizon differ: a darker zenith and a paler horizon.
  // - haziness: washes zenith and horizon towards a light grey haze tinted by the sunlight.
  // - fogginess: scene fog, fogDensity = 0.02 fogginess per unit.
  // - sunMeshSize: the disc's angular radius, 0.02 radians each.
  // - sunLightIntensity: the sun light, about 5.2 times it (0.22 gives a white sun light of about 1.15);
  //   the moon light 0.75 times it (0.3 gives a blue-grey moon light of about 0.22).
  // - ambientIntensity: the ambient light, about 0.55 times it by a high sun, less by a low one.
  // - shadowStrength, cloudSharpness: passed on within their ranges.
  // - cloudDensity: cloud cover, 0.45 density; cloudBrightness and cloudMultiplier: how bright the
  //   clouds are, tinted by the light of the hour (white at noon, orange-pink at sunset, grey-blue at night).
  const float rayleigh = Param(rayleighMultiplier, 2.19f, 0.0f, 10.0f);
  const float mie = Param(mieMultiplier, 0.0f, 0.0f, 5.0f);
  const float skyLevel = Param(brightness, 0.78f, 0.0f, 2.0f) * Param(skyMultiplier, 1.0f, 0.0f, 4.0f);
  const float contrastValue = Param(contrast, 1.64f, 0.5f, 4.0f);
  const float direction = Param(directionality, 0.5f, 0.0f, 1.0f);
  const float haze = Param(haziness, 0.3f, 0.0f, 1.0f);
  const float fog = Param(fogginess, 0.0f, 0.0f, 1.0f);
  const float discScale = Param(sunMeshSize, 1.0f, 0.0f, 4.0f);
  const float sunLight = Param(sunLightIntensity, 0.22f, 0.0f, 2.0f);
  const float ambient = Param(ambientIntensity, 0.88f, 0.0f, 1.0f);
  const float cloudLevel = Param(cloudBrightness, 1.3f, 0.0f, 2.0f) * Param(cloudMultiplier, 1.0f, 0.0f, 4.0f);

  const float h = ClockHour(hour);
  const SunPlace sun = PlaceSun(h, year, month, day, Param(latitude, 35.0f, -90.0f, 90.0f));

  SkyState s;
  s.sunDirection = sun.direction;
  s.sunElevation = sun.elevation;
  s.isDay = h >= 6.0f && h < 18.0f;
  // Night falls over the 48 minutes after sunset (and lifts over those before sunrise). The blends go
  // by the hour rather than the sun's height so every latitude gets the same evening.
  s.night = Smooth(0.0f, -0.2079f, sun.height);  // sin(pi (18.8 - 6) / 12)
  // 1 with the sun at the horizon, 0 from 30 degrees up: the sunrise and sunset colours.
  const float low = 1.0f - Smooth(4.0f, 30.0f, sun.elevation);
  const glm::vec3 tint = SunTint(sun.elevation, rayleigh, mie, haze);

  // Day sky for this sun. The zenith's hue is the Rayleigh ratio raised to a power that grows with
  // the multiplier: a saturated, deep blue for high values, a pale one for low. The horizon looks
  // through more air and is paler; contrast sets how much paler, and how dark the zenith gets.
  const glm::vec3 zenithHue = glm::pow(kRayleighRatio, glm::vec3(0.6f + 0.55f * rayleigh));
  const float paleness = 1.0f - std::exp(-0.55f * contrastValue);
  const float zenithDarkening = 1.0f / (1.0f + 0.15f * (contrastValue - 1.0f));
  glm::vec3 zenithDay = zenithHue * (0.9f * zenithDarkening);
  glm::vec3 horizonDay = glm::mix(zenithHue, glm::vec3(0.82f, 0.9f, 1.0f), paleness);

  // Low-sun sky: the zenith dims to a violet blue; the horizon takes the colour of the reddened
  // sunlight, the more so the more Rayleigh scattering there is, with a touch of pink above it.
  const float redden = 1.0f - std::exp(-0.35f * rayleigh);
  glm::vec3 zenithLow = glm::mix(zenithDay * 0.45f, glm::vec3(0.30f, 0.16f, 0.42f) * zenithDarkening, 0.35f);
  glm::vec3 horizonLow = glm::mix(horizonDay * 0.8f, tint * tint * glm::vec3(1.0f, 0.85f, 1.0f), redden);

  glm::vec3 zenith = glm::mix(zenithDay, zenithLow, low);
  glm::vec3 horizon = glm::mix(horizonDay, horizonLow, low);
  const glm::vec3 hazeColor = glm::mix(glm::vec3(0.78f, 0.8f, 0.83f), tint * 0.8f, 0.5f * low);
  zenith = glm::mix(zenith, hazeColor * (1.0f - 0.5f * low), 0.2f * haze);
  horizon = glm::mix(horizon, hazeColor, 0.6f * haze);
  zenith *= skyLevel;
  horizon *= skyLevel;

  // Night sky: dark navy, a little lighter at the horizon.
  const float nightLevel = std::min(skyLevel / 0.76f, 2.0f);
  zenith = glm::mix(zenith, glm::vec3(0.006f, 0.011f, 0.04f) * nightLevel, s.night);
  horizon = glm::mix(horizon, glm::vec3(0.018f, 0.026f, 0.06f) * nightLevel, s.night);
  s.zenithColor = Clean(zenith);
  s.horizonColor = Clean(horizon);

  // Glow and disc. The glow is strongest with a low sun and lingers for about 40 minutes after
  // sunset (the afterglow), long gone by full night.
  s.sunGlowPower = 4.0f + 60.0f * direction * direction;
  const float afterglow = Smooth(-0.17f, 0.0f, sun.height);
  const float glowLevel = (0.15f + 0.35f * mie + 0.2f * haze) * (1.0f + low) * skyLevel * afterglow;
  s.sunGlowColor = Clean(glm::pow(tint, glm::vec3(1.0f + low)) * glowLevel);
  s.sunDiscSize = 0.02f * discScale;
  const float discDegrees = glm::degrees(s.sunDiscSize);
  const float discUp = Smooth(-2.0f * discDegrees - 0.5f, discDegrees, sun.elevation);
  s.sunDiscColor = Clean(glm::pow(tint, glm::vec3(1.0f + 2.0f * low)) * (glm::mix(4.0f, 3.0f, low) * discUp));

  // The light. The sun's fades out as it reaches the horizon (gone ten minutes after 18:00); the
  // moon's, cool and dim, fades in with the night. The moon stands opposite the sun but never lower
  // than 25 degrees, so the night scene keeps readable shadows.
  const float sunFade = Smooth(-0.03f, 0.12f, sun.height);
  const glm::vec3 sunColor = tint * (5.2f * sunLight * sunFade);
  const glm::vec3 moonColor = glm::vec3(0.62f, 0.74f, 1.0f) * (0.75f * sunLight * s.night);
  s.lightColor = Clean(sunColor + moonColor);

  glm::vec3 sunTravel = -sun.direction;
  if (sunTravel.y > 0.0f) sunTravel = glm::normalize(glm::vec3(sunTravel.x, 0.0f, sunTravel.z));  // never up
  glm::vec3 moon = -sun.direction;
  const float minMoon = std::sin(glm::radians(25.0f));
  if (moon.y < minMoon) {
    glm::vec3 flat = glm::normalize(glm::vec3(moon.x, 0.0f, moon.z));
    moon = flat * std::sqrt(1.0f - minMoon * minMoon) + glm::vec3(0.0f, minMoon, 0.0f);
  }
  // In the dusk, while both lights are faint, the direction turns from the sun's to the moon's by way
  // of straight down (the two stand on opposite sides of the sky, so a straight blend would swing
  // through the vertical all at once).
  const float toMoon = Smooth(0.0f, -0.14f, sun.height);
  s.lightDirection = TurnViaDown(sunTravel, -moon, toMoon);

  // Ambient: mostly white with a little of the sky's colour; dimmer while the sun is low; a dim
  // blue at night.
  const glm::vec3 skyMean = (zenith + horizon) * 0.5f;
  const glm::vec3 skyTint = skyMean / std::max(MaxComponent(skyMean), 1e-4f);
  const glm::vec3 ambientDay = glm::mix(glm::vec3(1.0f), skyTint, 0.22f) * (0.56f * glm::mix(1.0f, 0.72f, low));
  const glm::vec3 ambientNight{0.12f, 0.15f, 0.21f};
  s.ambientColor = Clean(glm::mix(ambientDay, ambientNight, s.night) * ambient);
  s.shadowStrength = Param(shadowStrength, 1.0f, 0.0f, 1.0f);
  s.fogColor = s.horizonColor;
  s.fogDensity = 0.02f * fog;

  // The ground below the horizon: a dull earth tone under this light.
  const float groundSun = std::max(sun.direction.y, 0.0f);
  s.groundColor = Clean(glm::vec3(0.55f, 0.5f, 0.45f) * (s.ambientColor + sunColor * groundSun) * 0.35f);

  // Clouds: lit by the sun or moon and the ambient, dimmed at night so they stay grey-blue.
  const float density = Param(cloudDensity, 1.0f, 0.0f, 2.0f);
  s.cloudCover = std::clamp(0.45f * density, 0.0f, 1.0f);
  s.cloudSharpness = Param(cloudSharpness, 1.76f, 0.5f, 3.0f);
  s.cloudOpacity = std::clamp(0.55f + 0.25f * density, 0.0f, 0.95f);
  glm::vec3 cloudLight = s.lightColor * 0.45f + s.ambientColor * 0.9f;
  s.cloudColor = Clean(cloudLight * (cloudLevel * glm::mix(1.0f, 0.3f, s.night)));
  return s;
}

}  // namespace engine
