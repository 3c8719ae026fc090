// The sky model: the game's noon, sunset and night looks are day, day and night with the sun high,
// low and below the horizon, and they read as a blue noon, a red sunset and a dark night; the sun
// lights the scene by day; the hour's boundaries and wrap-around hold; the sky changes smoothly
// through the day; a change of look cross-fades from where the sky is to the new look; and no input,
// however wrong, yields a colour or direction that is not a number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/Sky.h"

namespace render_test {
namespace {

using engine::Sky;
using engine::SkyState;

// The look parameters the game's lighting table sets.
struct Look {
  std::string name;
  float hour, rayleigh, mie, brightness, contrast, directionality, haziness, sunMeshSize, sunLight, ambient,
      cloudSharpness, cloudBrightness;
};

const Look kNoon{"noon", 11.0f, 2.19f, 0.0f, 0.78f, 1.64f, 0.5f, 0.3f, 1.0f, 0.22f, 0.88f, 1.76f, 1.3f};
const Look kSunset{"sunset", 17.7f, 9.0f, 2.4f, 1.25f, 4.0f, 0.75f, 0.0f, 2.2f, 0.3f, 1.0f, 2.2f, 1.1f};
const Look kNight{"night", 19.0f, 7.47f, 2.27f, 0.76f, 2.87f, 0.64f, 0.24f, 1.83f, 0.3f, 0.73f, 1.9f, 1.0f};

std::shared_ptr<Sky> MakeSky(const Look& l) {
  auto sky = std::make_shared<Sky>();
  sky->hour = l.hour;
  sky->rayleighMultiplier = l.rayleigh;
  sky->mieMultiplier = l.mie;
  sky->brightness = l.brightness;
  sky->contrast = l.contrast;
  sky->directionality = l.directionality;
  sky->haziness = l.haziness;
  sky->fogginess = 0.0f;
  sky->sunMeshSize = l.sunMeshSize;
  sky->sunLightIntensity = l.sunLight;
  sky->ambientIntensity = l.ambient;
  sky->shadowStrength = 1.0f;
  sky->skyMultiplier = sky->cloudMultiplier = sky->cloudDensity = 1.0f;
  sky->cloudSharpness = l.cloudSharpness;
  sky->cloudBrightness = l.cloudBrightness;
  return sky;
}

float Luminance(const glm::vec3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }
float MaxChannel(const glm::vec3& c) { return std::max(c.x, std::max(c.y, c.z)); }
float Difference(const glm::vec3& a, const glm::vec3& b) { return MaxChannel(glm::abs(a - b)); }

// Every number in the state is finite, every colour non-negative, both directions unit length.
void ExpectSane(const SkyState& s, const std::string& what) {
  SCOPED_TRACE(what);
  const std::vector<std::pair<const char*, glm::vec3>> colours = {
      {"zenith", s.zenithColor}, {"horizon", s.horizonColor}, {"glow", s.sunGlowColor},
      {"ground", s.groundColor}, {"disc", s.sunDiscColor},    {"light", s.lightColor},
      {"ambient", s.ambientColor}, {"fog", s.fogColor},       {"cloud", s.cloudColor}};
  for (const auto& [name, c] : colours)
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::isfinite(c[i])) << name;
      EXPECT_GE(c[i], 0.0f) << name;
    }
  for (float v : {s.sunElevation, s.night, s.sunGlowPower, s.sunDiscSize, s.shadowStrength, s.fogDensity, s.cloudCover,
                  s.cloudSharpness, s.cloudOpacity})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(glm::length(s.sunDirection), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(s.lightDirection), 1.0f, 1e-4f);
  EXPECT_GE(s.night, 0.0f);
  EXPECT_LE(s.night, 1.0f);
  EXPECT_GE(s.shadowStrength, 0.0f);
  EXPECT_LE(s.shadowStrength, 1.0f);
  EXPECT_GE(s.cloudCover, 0.0f);
  EXPECT_LE(s.cloudCover, 1.0f);
}

TEST(SkyTest, TheGameLooksPlaceTheSunAndTellDayFromNight) {
  struct Case {
    Look look;
    bool day;
    float minElevation, maxElevation, night;
  };
  const Case cases[] = {{kNoon, true, 45.0f, 90.0f, 0.0f},
                        {kSunset, true, 0.5f, 15.0f, 0.0f},
                        {kNight, false, -90.0f, -0.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look.name);
    auto sky = MakeSky(c.look);
    SkyState s = sky->State();
    ExpectSane(s, c.look.name);
    EXPECT_EQ(sky->IsDay(), c.day);
    EXPECT_EQ(sky->IsNight(), !c.day);
    EXPECT_EQ(s.isDay, c.day);
    EXPECT_GT(s.sunElevation, c.minElevation);
    EXPECT_LT(s.sunElevation, c.maxElevation);
    EXPECT_NEAR(std::asin(s.sunDirection.y) * 180.0f / 3.14159265f, s.sunElevation, 0.01f);
    EXPECT_FLOAT_EQ(s.night, c.night);
    if (c.day) {
      // By day the light comes from the sun, and the disc shows.
      EXPECT_NEAR(glm::distance(s.lightDirection, -s.sunDirection), 0.0f, 1e-5f);
      EXPECT_GT(MaxChannel(s.sunDiscColor), 1.0f);
    } else {
      // By night the moon lights the scene from above and there is no sun disc.
      EXPECT_LT(s.lightDirection.y, -0.3f);
      EXPECT_EQ(MaxChannel(s.sunDiscColor), 0.0f);
      EXPECT_EQ(MaxChannel(s.sunGlowColor), 0.0f);
    }
    EXPECT_FLOAT_EQ(s.fogDensity, 0.0f);
    EXPECT_FLOAT_EQ(s.shadowStrength, 1.0f);
    EXPECT_EQ(s.fogColor, s.horizonColor);
  }
}

TEST(SkyTest, NoonSunsetAndNightLookApart) {
  SkyState noon = MakeSky(kNoon)->State();
  SkyState sunset = MakeSky(kSunset)->State();
  SkyState night = MakeSky(kNight)->State();

  // A blue noon sky, pale at the horizon, well above the dark night sky.
  EXPECT_GT(noon.zenithColor.z, 2.0f * noon.zenithColor.x);
  EXPECT_GT(Luminance(noon.horizonColor), Luminance(noon.zenithColor));
  EXPECT_GT(Luminance(noon.zenithColor), 4.0f * Luminance(night.zenithColor));
  EXPECT_GT(night.zenithColor.z, night.zenithColor.x);  // navy, not grey
  // The sunset horizon is red-orange against the noon one; its glow is far stronger; its disc larger.
  EXPECT_GT(sunset.horizonColor.x / sunset.horizonColor.z, 3.0f * noon.horizonColor.x / noon.horizonColor.z);
  EXPECT_GT(sunset.horizonColor.x, sunset.horizonColor.y);
  EXPECT_GT(MaxChannel(sunset.sunGlowColor), 3.0f * MaxChannel(noon.sunGlowColor));
  EXPECT_GT(sunset.sunGlowPower, noon.sunGlowPower);
  EXPECT_GT(sunset.sunDiscSize, 1.5f * noon.sunDiscSize);

  // Light: a near-white bright sun at noon, orange at sunset, dim and cool at night.
  EXPECT_GT(MaxChannel(noon.lightColor), 1.0f);
  EXPECT_LT(MaxChannel(noon.lightColor), 1.4f);
  EXPECT_GT(noon.lightColor.z, 0.8f * noon.lightColor.x);
  EXPECT_GT(sunset.lightColor.x, 1.5f * sunset.lightColor.y);
  EXPECT_GT(sunset.lightColor.y, 2.0f * sunset.lightColor.z);
  EXPECT_LT(MaxChannel(night.lightColor), 0.3f);
  EXPECT_GT(MaxChannel(night.lightColor), 0.1f);  // still enough to see the fireworks' lane by
  EXPECT_GT(night.lightColor.z, night.lightColor.x);
  // Ambient: bright at noon, dimmer at sunset, dim and blue at night but not black.
  EXPECT_GT(Luminance(noon.ambientColor), 0.4f);
  EXPECT_GT(Luminance(noon.ambientColor), Luminance(sunset.ambientColor));
  EXPECT_GT(Luminance(sunset.ambientColor), 1.5f * Luminance(night.ambientColor));
  EXPECT_GT(Luminance(night.ambientColor), 0.05f);
  EXPECT_GT(night.ambientColor.z, night.ambientColor.x);
  // Clouds: white at noon, warm at sunset, dark at night.
  EXPECT_GT(noon.cloudColor.z, 0.9f * noon.cloudColor.x);
  EXPECT_GT(sunset.cloudColor.x, 1.5f * sunset.cloudColor.z);
  EXPECT_LT(MaxChannel(night.cloudColor), 0.25f * MaxChannel(noon.cloudColor));
}

// The player looks along -z and +x is the player's left: the late-morning sun stands ahead-left, the
// evening sun ahead-right, so shadows fall back towards the camera at an angle.
TEST(SkyTest, TheSunStandsAheadOfThePlayerAndCrossesFromLeftToRight) {
  SkyState noon = MakeSky(kNoon)->State();
  EXPECT_LT(noon.sunDirection.z, -0.05f);
  EXPECT_GT(noon.sunDirection.x, 0.05f);
  SkyState sunset = MakeSky(kSunset)->State();
  EXPECT_LT(sunset.sunDirection.z, -0.3f);
  EXPECT_LT(sunset.sunDirection.x, -0.3f);
  EXPECT_GT(sunset.lightDirection.z, 0.3f);  // long shadows towards the camera

  // The noon sun stands higher in summer than in winter; the day is 6:00 to 18:00 all year.
  auto june = MakeSky(kNoon);
  june->hour = 12.0f;
  auto december = MakeSky(kNoon);
  december->hour = 12.0f;
  december->month = 12;
  EXPECT_GT(june->State().sunElevation, december->State().sunElevation + 30.0f);
  december->hour = 17.7f;
  EXPECT_TRUE(december->IsDay());
  EXPECT_GT(december->State().sunElevation, 0.0f);

  // Through the day the sun's light comes from it; the light never travels upwards.
  for (const Look& look : {kNoon, kSunset}) {
    auto sky = MakeSky(look);
    for (int i = 0; i < 24 * 8; ++i) {
      sky->hour = i / 8.0f;
      SkyState s = sky->State();
      SCOPED_TRACE(look.name + " at " + std::to_string(sky->hour));
      EXPECT_NEAR(glm::length(s.sunDirection), 1.0f, 1e-4f);
      EXPECT_LE(s.lightDirection.y, 1e-6f);
      if (std::fabs(s.sunElevation) > 0.01f) {
        EXPECT_EQ(s.isDay, s.sunElevation > 0.0f);
      }
      if (s.isDay) {
        EXPECT_NEAR(glm::distance(s.lightDirection, -s.sunDirection), 0.0f, 1e-5f);
      }
    }
  }
}

TEST(SkyTest, DayIsFromSixToEighteenAndTheHourWraps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float hour;
    bool day;
  };
  const Case cases[] = {{5.99f, false}, {6.0f, true},   {12.0f, true}, {17.99f, true}, {18.0f, false},
                        {0.0f, false},  {24.0f, false}, {30.0f, true}, {-1.0f, false}, {-18.0f, true},
                        {48.0f + 17.7f, true}, {nan, true}, {inf, true}, {-inf, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    auto sky = MakeSky(kNoon);
    sky->hour = c.hour;
    EXPECT_EQ(sky->IsDay(), c.day);
    SkyState s = sky->State();
    EXPECT_EQ(s.isDay, c.day);
    ExpectSane(s, "hour");
  }
  // A wrapped hour is the same moment; an hour that is not a number is noon.
  auto a = MakeSky(kSunset), b = MakeSky(kSunset);
  a->hour = 30.0f;
  b->hour = 6.0f;
  EXPECT_NEAR(Difference(a->State().horizonColor, b->State().horizonColor), 0.0f, 1e-4f);
  a->hour = nan;
  b->hour = 12.0f;
  EXPECT_EQ(a->State().sunDirection, b->State().sunDirection);
}

// Small steps of the clock make small changes, through sunrise, sunset and midnight alike.
TEST(SkyTest, TheSkyChangesSmoothlyThroughTheDay) {
  for (const Look& look : {kNoon, kSunset}) {
    auto sky = MakeSky(look);
    sky->hour = 0.0f;
    SkyState previous = sky->State();
    for (int i = 1; i <= 24 * 20; ++i) {  // 0.05 h steps, the last back at midnight
      sky->hour = i * 0.05f;
      SkyState s = sky->State();
      SCOPED_TRACE(look.name + " at " + std::to_string(sky->hour));
      for (auto [now, before] : {std::pair{s.zenithColor, previous.zenithColor},
                                 std::pair{s.horizonColor, previous.horizonColor},
                                 std::pair{s.sunGlowColor, previous.sunGlowColor},
                                 std::pair{s.groundColor, previous.groundColor},
                                 std::pair{s.ambientColor, previous.ambientColor},
                                 std::pair{s.cloudColor, previous.cloudColor},
                                 std::pair{s.lightColor * s.lightDirection.y, previous.lightColor * previous.lightDirection.y}})
        EXPECT_LT(Difference(now, before), 0.3f);
      EXPECT_LT(Difference(s.lightColor, previous.lightColor), 0.3f);
      EXPECT_LT(Difference(s.sunDiscColor, previous.sunDiscColor), 1.5f);  // the disc sets in a few minutes
      EXPECT_LT(std::fabs(s.night - previous.night), 0.15f);
      EXPECT_GT(glm::dot(s.sunDirection, previous.sunDirection), std::cos(3.0f * 3.14159265f / 180.0f));
      EXPECT_GT(glm::dot(s.lightDirection, previous.lightDirection), std::cos(40.0f * 3.14159265f / 180.0f));
      previous = s;
    }
  }
}

// The look parameters act in their documented direction.
TEST(SkyTest, TheLookParametersTakeEffect) {
  SkyState base = MakeSky(kNoon)->State();
  auto sky = MakeSky(kNoon);
  sky->rayleighMultiplier = 6.0f;
  SkyState deep = sky->State();
  EXPECT_GT(deep.zenithColor.z / (deep.zenithColor.x + 1e-3f), base.zenithColor.z / (base.zenithColor.x + 1e-3f));

  sky = MakeSky(kNoon);
  sky->mieMultiplier = 3.0f;
  sky->directionality = 1.0f;
  sky->sunMeshSize = 2.0f;
  sky->fogginess = 1.0f;
  sky->sunLightIntensity = 0.11f;
  sky->ambientIntensity = 0.44f;
  sky->shadowStrength = 0.4f;
  sky->cloudDensity = 0.5f;
  SkyState changed = sky->State();
  EXPECT_GT(MaxChannel(changed.sunGlowColor), 3.0f * MaxChannel(base.sunGlowColor));
  EXPECT_GT(changed.sunGlowPower, base.sunGlowPower);
  EXPECT_FLOAT_EQ(changed.sunDiscSize, 2.0f * base.sunDiscSize);
  EXPECT_GT(changed.fogDensity, 0.0f);
  EXPECT_NEAR(Difference(changed.lightColor, base.lightColor * 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(Difference(changed.ambientColor, base.ambientColor * 0.5f), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(changed.shadowStrength, 0.4f);
  EXPECT_LT(changed.cloudCover, base.cloudCover);

  sky = MakeSky(kNoon);
  sky->brightness = 0.39f;
  SkyState dim = sky->State();
  EXPECT_NEAR(Difference(dim.zenithColor, base.zenithColor * 0.5f), 0.0f, 1e-4f);
  EXPECT_LT(Luminance(dim.horizonColor), Luminance(base.horizonColor));
}

// Sets `l` on an existing sky, as the game's lighting table does.
void SetLook(Sky& sky, const Look& l) {
  auto fresh = MakeSky(l);
  sky.hour = fresh->hour;
  sky.rayleighMultiplier = fresh->rayleighMultiplier;
  sky.mieMultiplier = fresh->mieMultiplier;
  sky.brightness = fresh->brightness;
  sky.contrast = fresh->contrast;
  sky.directionality = fresh->directionality;
  sky.haziness = fresh->haziness;
  sky.sunMeshSize = fresh->sunMeshSize;
  sky.sunLightIntensity = fresh->sunLightIntensity;
  sky.ambientIntensity = fresh->ambientIntensity;
  sky.cloudSharpness = fresh->cloudSharpness;
  sky.cloudBrightness = fresh->cloudBrightness;
}

// Every colour channel of `mid` lies between those of `a` and `b` (with a little slack).
void ExpectBetween(const SkyState& a, const SkyState& mid, const SkyState& b) {
  const std::vector<std::tuple<const char*, glm::vec3, glm::vec3, glm::vec3>> colours = {
      {"zenith", a.zenithColor, mid.zenithColor, b.zenithColor},
      {"horizon", a.horizonColor, mid.horizonColor, b.horizonColor},
      {"light", a.lightColor, mid.lightColor, b.lightColor},
      {"ambient", a.ambientColor, mid.ambientColor, b.ambientColor},
      {"fog", a.fogColor, mid.fogColor, b.fogColor},
      {"cloud", a.cloudColor, mid.cloudColor, b.cloudColor}};
  for (const auto& [name, from, now, to] : colours)
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(now[i], std::min(from[i], to[i]) - 1e-5f) << name << " " << i;
      EXPECT_LE(now[i], std::max(from[i], to[i]) + 1e-5f) << name << " " << i;
    }
}

void ExpectSameState(const SkyState& a, const SkyState& b, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_LT(Difference(a.zenithColor, b.zenithColor), 1e-5f);
  EXPECT_LT(Difference(a.horizonColor, b.horizonColor), 1e-5f);
  EXPECT_LT(Difference(a.lightColor, b.lightColor), 1e-5f);
  EXPECT_LT(Difference(a.ambientColor, b.ambientColor), 1e-5f);
  EXPECT_LT(Difference(a.fogColor, b.fogColor), 1e-5f);
  EXPECT_LT(Difference(a.cloudColor, b.cloudColor), 1e-5f);
  EXPECT_LT(Difference(a.lightDirection, b.lightDirection), 1e-5f);
  EXPECT_LT(Difference(a.sunDirection, b.sunDirection), 1e-5f);
  EXPECT_NEAR(a.night, b.night, 1e-5f);
  EXPECT_NEAR(a.fogDensity, b.fogDensity, 1e-6f);
  EXPECT_EQ(a.isDay, b.isDay);
}

TEST(SkyTest, AChangeOfLookCrossFadesFromWhereTheSkyIs) {
  const SkyState noon = MakeSky(kNoon)->State(), sunset = MakeSky(kSunset)->State(), night = MakeSky(kNight)->State();
  auto sky = MakeSky(kNoon);
  EXPECT_FALSE(sky->fading());
  EXPECT_EQ(sky->FadeProgress(), 1.0f);

  // Noon to sunset over a second: the start is noon, halfway every colour is between, the light's
  // direction turns between the two, and the end is the sunset itself.
  sky->BeginFade(1.0f);
  SetLook(*sky, kSunset);
  EXPECT_TRUE(sky->fading());
  ExpectSameState(sky->State(), noon, "at the start");
  ExpectSameState(sky->TargetState(), sunset, "the target");
  for (int i = 0; i < 30; ++i) sky->AdvanceFade(1.0f / 60.0f);
  EXPECT_NEAR(sky->FadeProgress(), 0.5f, 1e-4f);
  const SkyState half = sky->State();
  ExpectSane(half, "halfway");
  ExpectBetween(noon, half, sunset);
  EXPECT_GT(Difference(half.horizonColor, noon.horizonColor), 0.05f);
  EXPECT_GT(Difference(half.horizonColor, sunset.horizonColor), 0.05f);
  EXPECT_NEAR(Difference(half.lightColor, glm::mix(noon.lightColor, sunset.lightColor, 0.5f)), 0.0f, 1e-4f)
      << "eased at both ends, exactly half at the middle";
  EXPECT_GT(glm::dot(half.lightDirection, noon.lightDirection), glm::dot(sunset.lightDirection, noon.lightDirection));
  for (int i = 0; i < 30; ++i) sky->AdvanceFade(1.0f / 60.0f);
  EXPECT_FALSE(sky->fading()) << "sixty frames of 1/60 s end a one-second fade";
  ExpectSameState(sky->State(), sunset, "after a second");

  // A second change mid-fade starts where the first has got to, not at either look.
  sky->BeginFade(1.0f);
  SetLook(*sky, kNight);
  for (int i = 0; i < 15; ++i) sky->AdvanceFade(1.0f / 60.0f);
  const SkyState partWay = sky->State();
  sky->BeginFade(1.0f);
  SetLook(*sky, kNoon);
  ExpectSameState(sky->State(), partWay, "no jump when the second change begins");
  EXPECT_GT(Difference(partWay.ambientColor, sunset.ambientColor), 0.01f);
  EXPECT_GT(Difference(partWay.ambientColor, night.ambientColor), 0.01f);
  sky->AdvanceFade(2.0f);
  ExpectSameState(sky->State(), noon, "the second change's end");
}

TEST(SkyTest, AFadeOfNoTimeOrABadTimeShowsTheNewLookAtOnce) {
  const SkyState sunset = MakeSky(kSunset)->State();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float seconds : {0.0f, -1.0f, nan, -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(seconds);
    auto sky = MakeSky(kNoon);
    sky->BeginFade(seconds);
    SetLook(*sky, kSunset);
    EXPECT_FALSE(sky->fading());
    ExpectSameState(sky->State(), sunset, "at once");
  }
  // A bad step leaves a fade where it is; an instant change ends one under way.
  auto sky = MakeSky(kNoon);
  sky->BeginFade(1.0f);
  SetLook(*sky, kSunset);
  for (float step : {nan, -1.0f, 0.0f}) sky->AdvanceFade(step);
  EXPECT_EQ(sky->FadeProgress(), 0.0f);
  sky->BeginFade(0.0f);
  ExpectSameState(sky->State(), sunset, "ended");
  // Two exactly opposite directions still blend to unit ones.
  SkyState a = sunset, b = sunset;
  a.lightDirection = glm::normalize(glm::vec3(1.0f, -0.2f, 0.0f));
  b.lightDirection = glm::normalize(glm::vec3(-1.0f, 0.2f, 0.0f));
  b.sunDirection = -a.sunDirection;
  ExpectSane(engine::Mix(a, b, 0.5f), "opposite directions");
  ExpectSane(engine::Mix(a, b, nan), "no number for the blend");
}

TEST(SkyTest, WrongInputsGiveASaneSky) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {nan, inf, -inf, -1e30f, 1e30f}) {
    auto sky = MakeSky(kSunset);
    sky->hour = bad;
    sky->latitude = bad;
    for (float* f : {&sky->rayleighMultiplier, &sky->mieMultiplier, &sky->brightness, &sky->contrast,
                     &sky->directionality, &sky->haziness, &sky->fogginess, &sky->sunMeshSize,
                     &sky->sunLightIntensity, &sky->ambientIntensity, &sky->shadowStrength, &sky->skyMultiplier,
                     &sky->cloudMultiplier, &sky->cloudDensity, &sky->cloudSharpness, &sky->cloudBrightness})
      *f = bad;
    ExpectSane(sky->State(), "every field " + std::to_string(bad));
  }
  // Dates off the calendar are clamped to it.
  struct Date {
    int year, month, day, sameMonth, sameDay;
  };
  const Date dates[] = {{2001, 13, 10, 12, 10}, {2001, 0, 10, 1, 10},  {2001, 6, 0, 6, 1},  {2001, 6, 40, 6, 30},
                        {2001, 2, 29, 2, 28},   {2001, -5, -5, 1, 1},  {-2147483647 - 1, 3, 1, 3, 1}};
  for (const Date& d : dates) {
    SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day));
    auto bad = MakeSky(kNoon), good = MakeSky(kNoon);
    bad->SetCycle(d.year, d.month, d.day, 12.0f);
    good->SetCycle(d.year, d.sameMonth, d.sameDay, 12.0f);
    SkyState s = bad->State();
    ExpectSane(s, "date");
    EXPECT_FLOAT_EQ(s.sunElevation, good->State().sunElevation);
  }
}

}  // namespace
}  // namespace render_test
