#pragma once
// The sky and time of day of a scene: a scattering-style sky gradient with a sun disc and soft
// clouds, driven by the hour of a calendar date and the look parameters below. The sky also lights
// the scene: it places the sun light, tints it and the ambient light with the hour, sets the shadow
// strength, and reports whether it is day or night.
//
// A change of look can cross-fade: BeginFade keeps how the sky looks now and blends from it to what
// the new parameters make over a time counted on the unscaled clock, so a fade carries on while the
// game's time is stopped (a pause screen) and a slowed game does not drag it out.
//
// What this is not: a physical atmosphere. The parameters keep the names and rough meaning of the
// usual time-of-day sky packages so a scene can set "Rayleigh 2.19, Mie 0" for a clear noon and
// "Rayleigh 7.47, Mie 2.27" for a red sunset.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// What the sky looks like and how it lights the scene at one moment; made by Sky::State().
/// Colours are linear RGB, 0..1 (brighter than 1 is allowed for the sun disc).
struct SkyState {
  glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  ///< unit vector from the scene towards the sun
  float sunElevation = 90.0f;                ///< degrees above the horizon, negative at night
  bool isDay = true;                         ///< the sun is up
  float night = 0.0f;                        ///< 0 by day, 1 in full night (stars show, light is the moon's)

  glm::vec3 zenithColor{0.2f, 0.4f, 0.8f};   ///< straight up
  glm::vec3 horizonColor{0.7f, 0.8f, 0.9f};  ///< at the horizon, away from the sun
  glm::vec3 sunGlowColor{1.0f, 0.9f, 0.7f};  ///< added around the sun (Mie scattering, haze)
  float sunGlowPower = 8.0f;                 ///< how tight the glow is: higher is tighter (directionality)
  glm::vec3 groundColor{0.3f, 0.3f, 0.3f};   ///< below the horizon
  glm::vec3 sunDiscColor{4.0f, 3.6f, 3.0f};  ///< the disc itself
  float sunDiscSize = 0.02f;                 ///< angular radius of the disc, radians

  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  ///< direction the light travels (from sun or moon down)
  glm::vec3 lightColor{1.0f};                   ///< colour times intensity of the sun (or moon) light
  glm::vec3 ambientColor{0.4f};                 ///< colour times intensity of the ambient light
  float shadowStrength = 1.0f;                  ///< 0 (no shadows) .. 1 (full)
  glm::vec3 fogColor{0.7f, 0.8f, 0.9f};         ///< what distant things fade to (the horizon's colour)
  float fogDensity = 0.0f;                      ///< extra exponential fog from `fogginess`, per unit

  glm::vec3 cloudColor{1.0f};  ///< lit colour of the clouds
  float cloudCover = 0.5f;     ///< 0 (clear) .. 1 (overcast): how much of the sky the clouds take
  float cloudSharpness = 1.5f; ///< edge hardness, 1 soft .. 3 crisp
  float cloudOpacity = 0.8f;   ///< 0..1
};

/// `a` at t = 0 to `b` at t = 1: colours and amounts in a straight line, directions blended and kept
/// unit length (two exactly opposite ones pass through straight down for the light, `b`'s for the
/// sun); day or night is `b`'s from halfway.
SkyState Mix(const SkyState& a, const SkyState& b, float t);

class Sky : public Component {
 public:
  // The calendar date and hour that place the sun (DeviceTime sets them from the clock).
  int year = 2000;
  int month = 6;       ///< 1..12
  int day = 21;        ///< 1..31
  float hour = 12.0f;  ///< 0..24, fractional: 14.5 is half past two in the afternoon
  float latitude = 35.0f;  ///< degrees north; with the date sets how high the noon sun stands

  // The look, with the values of a clear noon.
  float rayleighMultiplier = 2.19f;  ///< blue scattering: higher is a deeper, redder-at-the-horizon sky; 0..10
  float mieMultiplier = 0.0f;        ///< haze glow around the sun; 0..5
  float brightness = 0.78f;          ///< overall sky brightness; 0..2
  float contrast = 1.64f;            ///< sky gradient contrast; 0.5..4
  float directionality = 0.5f;       ///< how tightly the glow hugs the sun; 0..1
  float haziness = 0.3f;             ///< washes the sky towards the horizon colour; 0..1
  float fogginess = 0.0f;            ///< adds fog to the scene; 0..1
  float sunMeshSize = 1.0f;          ///< sun disc size, 1 = the usual; 0..4
  float sunLightIntensity = 0.22f;   ///< sun light strength; 0.22 is a bright noon
  float ambientIntensity = 0.88f;    ///< ambient light strength; 0..1
  float shadowStrength = 1.0f;       ///< 0..1
  float skyMultiplier = 1.0f;        ///< scales the sky's colours
  float cloudMultiplier = 1.0f;      ///< scales the clouds' brightness
  float cloudDensity = 1.0f;         ///< how much of the sky the clouds cover; 0..2
  float cloudSharpness = 1.76f;      ///< cloud edge hardness; 0.5..3
  float cloudBrightness = 1.3f;      ///< how lit the clouds are; 0..2

  /// Sets the date and hour of the cycle (from the device clock, say).
  void SetCycle(int y, int m, int d, float h) {
    year = y;
    month = m;
    day = d;
    hour = h;
  }
  /// The sky and its lighting now: mid-fade, the blend of the fade's start and the parameters' look.
  SkyState State() const;
  /// The look of the parameters alone, as it will be when a fade is over.
  SkyState TargetState() const;

  /// Starts a cross-fade over `seconds` from how the sky looks now (mid-fade: where that fade has got
  /// to) to how its parameters make it look; change the parameters after this call. A time of 0 or
  /// less, or no number, ends any fade: the parameters show at once.
  void BeginFade(float seconds);
  /// Moves a fade on by `seconds` of real time; Update does it every frame.
  void AdvanceFade(float seconds);
  /// How far the fade has got, 0..1; 1 when there is none.
  float FadeProgress() const;
  bool fading() const { return fadeSeconds_ > 0.0f; }
  void Update() override;
  /// The sun is up: between 6:00 and 18:00.
  bool IsDay() const;
  bool IsNight() const { return !IsDay(); }

 private:
  SkyState fadeFrom_;
  float fadeSeconds_ = 0.0f;  // the length of the fade under way; 0 when there is none
  float fadeElapsed_ = 0.0f;
};

}  // namespace engine
