// Noon, sunset and night on the match's sky, on the virtual clock: a scene opens on its noon at
// once; a switch blends over a second (halfway the sky is between the two looks, after a second it
// is the new row of the table), the noon and sunset objects change over halfway; a switch mid-fade
// starts from where the sky has got to; and the fade runs on behind a pause screen, which stops the
// game's time but not the real clock.

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sky.h"
#include "match/MatchFixture.h"

namespace match_test {
namespace {

float MaxDifference(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max(d.x, std::max(d.y, d.z));
}

// The colours and directions the renderer takes from the sky.
std::vector<glm::vec3> Looks(const engine::SkyState& s) {
  return {s.zenithColor, s.horizonColor, s.lightColor, s.ambientColor, s.fogColor, s.cloudColor, s.lightDirection};
}

void ExpectSame(const engine::SkyState& a, const engine::SkyState& b, const std::string& what) {
  const auto la = Looks(a), lb = Looks(b);
  for (size_t i = 0; i < la.size(); ++i) EXPECT_LT(MaxDifference(la[i], lb[i]), 1e-5f) << what << ", value " << i;
}

class SkyFadeTest : public MatchTest {
 protected:
  void SetUp() override {
    LoadMatch(R"("sky": "Sky", "noonSetup": "Noon Things", "sunsetSetup": "Sunset Things", "enableSunSunset": true)",
              R"({"name": "Sky", "components": [{"type": "Sky", "hour": 11}]},
                 {"name": "Noon Things"}, {"name": "Sunset Things", "active": false})");
    ASSERT_NE(bowling(), nullptr);
    sky_ = bowling()->sky.get();
    ASSERT_NE(sky_, nullptr);
  }
  bool Shown(const std::string& name) {
    engine::GameObject* o = (name == "Noon Things" ? bowling()->noonSetup : bowling()->sunsetSetup).get();
    EXPECT_NE(o, nullptr) << name;
    return o && o->activeSelf();
  }
  engine::Sky* sky_ = nullptr;
};

TEST_F(SkyFadeTest, TheSceneOpensOnNoonAtOnceAndASwitchBlendsOverASecond) {
  EXPECT_FALSE(sky_->fading()) << "no fade on load";
  EXPECT_TRUE(bowling()->IsNoon());
  EXPECT_TRUE(Shown("Noon Things"));
  EXPECT_FALSE(Shown("Sunset Things"));
  game_.RunFrames(2);
  const engine::SkyState noon = sky_->State();

  bowling()->TODSunset();
  EXPECT_FALSE(bowling()->IsNoon()) << "the control shows the new choice at once";
  EXPECT_FLOAT_EQ(sky_->hour, 17.7f) << "the sunset row is set; the sky blends towards it";
  const engine::SkyState sunset = sky_->TargetState();
  ExpectSame(sky_->State(), noon, "the first frame of the fade");

  game_.RunFrames(20);
  EXPECT_TRUE(Shown("Noon Things")) << "the objects change over halfway";
  game_.RunFrames(10);
  EXPECT_NEAR(sky_->FadeProgress(), 0.5f, 1e-3f);
  const engine::SkyState half = sky_->State();
  const auto ln = Looks(noon), lh = Looks(half), ls = Looks(sunset);
  for (size_t i = 0; i + 1 < ln.size(); ++i)  // the colours; the direction is a unit vector between
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(lh[i][c], std::min(ln[i][c], ls[i][c]) - 1e-5f) << "value " << i;
      EXPECT_LE(lh[i][c], std::max(ln[i][c], ls[i][c]) + 1e-5f) << "value " << i;
    }
  EXPECT_GT(MaxDifference(half.horizonColor, noon.horizonColor), 0.05f);
  EXPECT_GT(MaxDifference(half.horizonColor, sunset.horizonColor), 0.05f);
  game_.RunFrames(2);
  EXPECT_FALSE(Shown("Noon Things"));
  EXPECT_TRUE(Shown("Sunset Things"));

  game_.RunFrames(28);  // one second since the switch
  EXPECT_FALSE(sky_->fading());
  ExpectSame(sky_->State(), sunset, "after a second");
  // The target is the table's row itself, the way a sky set to it straight away looks.
  engine::GameObject* fresh = engine().CreateObject("Fresh Sky");
  engine::Sky* direct = fresh->AddComponent<engine::Sky>();
  direct->hour = 17.7f;
  direct->rayleighMultiplier = sky_->rayleighMultiplier;
  direct->mieMultiplier = sky_->mieMultiplier;
  direct->brightness = sky_->brightness;
  direct->contrast = sky_->contrast;
  direct->directionality = sky_->directionality;
  direct->haziness = sky_->haziness;
  direct->sunMeshSize = sky_->sunMeshSize;
  direct->sunLightIntensity = sky_->sunLightIntensity;
  direct->ambientIntensity = sky_->ambientIntensity;
  direct->skyMultiplier = sky_->skyMultiplier;
  direct->cloudDensity = sky_->cloudDensity;
  direct->cloudSharpness = sky_->cloudSharpness;
  direct->cloudBrightness = sky_->cloudBrightness;
  ExpectSame(direct->State(), sunset, "the sunset row");
}

TEST_F(SkyFadeTest, ASwitchMidFadeStartsWhereTheSkyHasGotTo) {
  game_.RunFrames(2);
  const engine::SkyState noon = sky_->State();
  bowling()->TODSunset();
  game_.RunFrames(20);
  const engine::SkyState partWay = sky_->State();
  bowling()->TODNoon();
  EXPECT_TRUE(bowling()->IsNoon());
  ExpectSame(sky_->State(), partWay, "no jump back to noon or on to the sunset");
  EXPECT_GT(MaxDifference(partWay.horizonColor, noon.horizonColor), 0.01f);
  for (int frame = 0; frame < 60; ++frame) {
    game_.RunFrames(1);
    EXPECT_FALSE(Shown("Sunset Things")) << "the sunset's objects never came: frame " << frame;
  }
  EXPECT_FALSE(sky_->fading());
  ExpectSame(sky_->State(), noon, "back at noon a second after the second switch");
  EXPECT_TRUE(Shown("Noon Things"));
}

TEST_F(SkyFadeTest, TheFadeRunsOnTheRealClockBehindAPauseScreen) {
  game_.RunFrames(2);
  engine().time().SetTimeScale(0.0f);  // as a pause screen freezes the match
  bowling()->TODNight();
  game_.RunFrames(60);
  EXPECT_FALSE(sky_->fading());
  ExpectSame(sky_->State(), sky_->TargetState(), "night, though no game time passed");
  EXPECT_TRUE(Shown("Sunset Things")) << "night keeps the sunset's objects";
  engine().time().SetTimeScale(1.0f);
}

}  // namespace
}  // namespace match_test
