// Particle systems: a burst lives its lifetime and the effect ends; the rate's count per second and
// the maxParticles cap; size and colour over life; gravity and drag; Stop against Clear; bursts,
// delays and loops on the timeline; emission shapes in the object's axes; world against local
// space; the same seed giving the same sparks; scene values out of range; billboards that face the
// camera and wind counter-clockwise on screen.

#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "support/EngineSupport.h"

namespace render_test {
namespace {

using engine::GameObject;
using engine::ParticleSystem;

// Runs particle systems inside a test engine and checks their counts, motion and billboard
// vertices after known stretches of game time. Effects come either from Make, which configures the
// component in code on an inactive object, or from Load, which goes through a scene file and so
// through the reading of its fields. A test then advances the clock with RunSeconds or RunFrames
// and reads the particles or the vertices built from them. Tests that loop over cases share one
// engine, so a case destroys its object and runs a frame before the next one begins. The seed test
// builds its own engines instead, one per run.
class ParticleSystemTest : public ::testing::Test {
 protected:
  engine::Engine& engine() { return game_.engine(); }
  /// A system on a new object, set up by `setup` before it is enabled (so before it plays).
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup, const glm::vec3& position = glm::vec3(0.0f),
                       const glm::vec3& euler = glm::vec3(0.0f)) {
    GameObject* o = engine().CreateObject("Effect");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    setup(*ps);
    o->SetActive(true);
    return ps;
  }
  // The scene must name its object "Effect", as that is the name looked up afterwards. The result
  // is null when the object is not found or has no ParticleSystem, so callers assert on it before
  // use.
  ParticleSystem* Load(const std::string& json) {
    game_.WriteScene("Effect", json);
    game_.Load("Effect");
    GameObject* o = engine().Find("Effect");
    return o ? o->GetComponent<ParticleSystem>() : nullptr;
  }
  testing_support::TestEngine game_;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEffectEnds) {
  // The scene gives no emissionRate, so the exact counts of 10 below also rely on the default rate
  // adding no particles to the burst.
  ParticleSystem* ps = Load(R"({"objects": [{"name": "Effect", "components": [{"type": "ParticleSystem",
      "bursts": [[0, 10]], "startLifetime": [1, 1], "duration": 0.5, "startDelay": 0.25}]}]})");
  ASSERT_NE(ps, nullptr);
  engine::Ref<ParticleSystem> ref(ps);
  EXPECT_FLOAT_EQ(ps->totalDuration(), 0.25f + 0.5f + 1.0f) << "what an owner waits before removing it";
  game_.RunSeconds(0.2f);
  EXPECT_EQ(ps->particleCount(), 0) << "still in the start delay";
  EXPECT_TRUE(ps->isPlaying());
  // Now at 0.3 s: the delay ended at 0.25 s and the burst, set for time 0 of the cycle, is about
  // 0.05 s old.
  game_.RunSeconds(0.1f);
  EXPECT_EQ(ps->particleCount(), 10);
  game_.RunSeconds(0.5f);  // 0.8 s: the emission is over, the particles are not
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsEffectAlive());
  EXPECT_EQ(ps->particleCount(), 10);
  game_.RunSeconds(0.9f);  // 1.7 s: the burst was 1.45 s old
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsEffectAlive());
  EXPECT_EQ(ref.get(), ps) << "a spent effect is still a live component to its references";
}

TEST_F(ParticleSystemTest, RateEmitsItsCountPerSecondUpToTheCap) {
  struct Case {
    const char* name;
    float rate;
    int maxParticles;
    // At 30 a second the bound of 29 leaves room for a last particle whose fraction has not become
    // whole when the emission ends. The duration is left at its default, which has to be 1 s for
    // these numbers.
    int low, high;  // particles after the 1 s emission
  };
  const Case cases[] = {
      {"30 a second", 30.0f, 256, 29, 30},
      {"capped by maxParticles", 1000.0f, 50, 50, 50},
      {"absurd rate and cap", 1e9f, 100000000, ParticleSystem::kParticleCap, ParticleSystem::kParticleCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.emissionRate = c.rate;
      p.maxParticles = c.maxParticles;
      // A life of 5 s outlasts the 1.5 s that are run, so the count is the number of births with
      // no deaths mixed in.
      p.startLifetime = {5, 5};
    });
    game_.RunSeconds(1.0f);
    EXPECT_GE(ps->particleCount(), c.low);
    EXPECT_LE(ps->particleCount(), c.high);
    int count = ps->particleCount();
    game_.RunSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), count) << "no emission after the duration";
    engine().Destroy(&ps->gameObject());
    game_.RunFrames(1);
  }
}

TEST_F(ParticleSystemTest, SizeAndColourFadeOverLife) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    // With playOnAwake off, the particle made by Emit is the sole one, which also shows that Emit
    // works on a system that is not playing.
    p.playOnAwake = false;
    p.startLifetime = {2, 2};
    p.startSize = {1, 1};
    p.endSize = 0.5f;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {0, 0, 1, 0};
    p.startSpeed = {0, 0};
  });
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  // Read before a frame has run, so a new particle must have its size filled in at birth and not
  // at its first update.
  EXPECT_FLOAT_EQ(ps->particles()[0].size, 1.0f);
  game_.RunSeconds(1.0f);  // halfway through its life
  const ParticleSystem::Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.age, 1.0f, 1e-4f);
  EXPECT_NEAR(p.size, 0.75f, 1e-4f);
  EXPECT_NEAR(p.color.x, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.y, 0.0f, 1e-4f);
  EXPECT_NEAR(p.color.z, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.w, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndDragSlows) {
  engine::WorldSettings lane;
  lane.gravity = {0, -20, 0};
  struct Case {
    const char* name;
    bool laneGravity;
    float gravity, drag, speed;
    // The expected values are scale times gravity times 1 s: 1 * -9.81, then 0.5 * -20 = -10. Drag
    // decays the speed exponentially, so 10 units/s at drag 1 becomes 10 * e^-1, about 3.68.
    float velocityY;  // after 1 s, straight up
  };
  const Case cases[] = {
      {"the world's gravity", false, 1.0f, 0.0f, 0.0f, -9.81f},
      {"half the lane's gravity", true, 0.5f, 0.0f, 0.0f, -10.0f},
      {"drag alone", false, 0.0f, 1.0f, 10.0f, 10.0f * std::exp(-1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lane's gravity is not put back afterwards, so the case that expects the default -9.81
    // has to come before this one. The drag case after it is unaffected because its gravity scale
    // is 0.
    if (c.laneGravity) engine().physics().Apply(lane);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.playOnAwake = false;
      p.shape = "cone";
      p.shapeAngle = 0.0f;  // straight up
      p.startSpeed = {c.speed, c.speed};
      p.startLifetime = {5, 5};
      p.gravity = c.gravity;
      p.drag = c.drag;
    });
    ps->Emit(1);
    game_.RunSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const ParticleSystem::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, c.velocityY, 0.01f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-4f);
    if (c.gravity > 0.0f) {
      // After 1 s from rest the fall is half the final velocity, about -4.9 for -9.81. Both
      // numbers are negative, so 0.45 gives the upper bound (-4.41) and 0.55 the lower (-5.40);
      // the band absorbs the error of moving in frame-sized steps.
      EXPECT_LT(p.position.y, 0.45f * c.velocityY) << "fallen about g t^2 / 2";
      EXPECT_GT(p.position.y, 0.55f * c.velocityY);
    }
    engine().Destroy(&ps->gameObject());
    game_.RunFrames(1);
  }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThem) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.emissionRate = 60.0f;
    p.loop = true;
    p.startLifetime = {1, 1};
  });
  game_.RunSeconds(0.5f);
  int live = ps->particleCount();
  // 60 a second for 0.5 s is 30, give or take the particle due right at the edge of a frame.
  EXPECT_NEAR(live, 30, 1);
  // Stop, Play and Clear are called by name through the component registry, so the test fails too
  // if one of them is no longer registered there.
  ASSERT_TRUE(engine().registry().Invoke(*ps, "Stop"));
  EXPECT_FALSE(ps->isPlaying());
  // The oldest particle was about 0.5 s old at Stop and is now about 0.75 s, still short of its 1
  // s life, so the count must not change at all.
  game_.RunSeconds(0.25f);
  EXPECT_EQ(ps->particleCount(), live) << "none born, none old enough to die";
  // 0.75 s after Stop, particles that were older than about 0.25 s at that moment are gone and the
  // younger ones remain, hence a count strictly between zero and the earlier one.
  game_.RunSeconds(0.5f);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), live);
  game_.RunSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsEffectAlive());

  // Play must restart a system that was stopped and has run empty. Half a second at 60 a second
  // gives about 30, well above the 20 asked for.
  ASSERT_TRUE(engine().registry().Invoke(*ps, "Play"));
  game_.RunSeconds(0.5f);
  EXPECT_GT(ps->particleCount(), 20);
  ASSERT_TRUE(engine().registry().Invoke(*ps, "Clear"));
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "Clear does not stop the emission";
  game_.RunFrames(2);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsDelaysAndLoopsFollowTheTimeline) {
  struct Case {
    const char* name;
    bool loop;
    float delay;
    float at;  // seconds after it starts playing
    // Lives of 10 s make this the total born so far. For the loop at 1.2 s, cycles start at 0, 0.5
    // and 1.0 s: two full ones give 8 each, and the third is 0.2 s in, past its burst of 5 but
    // short of the one at 0.25 s, so 21. With a delay the cycle's clock starts late: 0.6 s is 0.1
    // s into it.
    int expected;
  };
  // Bursts of 5 at 0 s and 3 at 0.25 s in a 0.5 s cycle.
  const Case cases[] = {
      {"first burst at once", false, 0.0f, 0.1f, 5},
      {"both bursts once", false, 0.0f, 1.2f, 8},
      {"a loop fires them every cycle", true, 0.0f, 1.2f, 8 + 8 + 5},
      {"delayed: nothing yet", false, 0.5f, 0.4f, 0},
      {"delayed: the first burst", false, 0.5f, 0.6f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.duration = 0.5f;
      p.loop = c.loop;
      p.startDelay = c.delay;
      p.bursts = {{0.0f, 5.0f}, {0.25f, 3.0f}};
      p.startLifetime = {10, 10};
    });
    game_.RunSeconds(c.at);
    EXPECT_EQ(ps->particleCount(), c.expected);
    engine().Destroy(&ps->gameObject());
    game_.RunFrames(1);
  }
}

TEST_F(ParticleSystemTest, ShapesAimAlongTheObjectsAxes) {
  struct Case {
    const char* shape;
    float radius;
    // A bound of -1 accepts every direction, one near 0 keeps velocities on the +y side, and cos
    // 25°, about 0.906, keeps them inside the cone. The cone case leaves shapeAngle at its
    // default, so it relies on that being 25 degrees measured from the axis.
    float minCosine;  // of the angle between each velocity and the object's +y
    bool fromCentre;
  };
  const Case cases[] = {
      {"sphere", 0.5f, -1.0f, false},
      {"hemisphere", 0.5f, -1e-5f, false},
      {"cone", 0.5f, std::cos(glm::radians(25.0f)) - 1e-4f, false},
      {"point", 0.5f, -1.0f, true},
  };
  const glm::vec3 centre(3, 2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ParticleSystem* ps = Make(
        [&](ParticleSystem& p) {
          p.playOnAwake = false;
          p.shape = c.shape;
          p.shapeRadius = c.radius;
          p.startLifetime = {5, 5};
          // The cap equals the number emitted, so it cannot cut the sample short.
          p.maxParticles = 500;
        },
        centre, {0, 0, 90});  // its +y points along the world's -x
    ps->Emit(500);
    ASSERT_EQ(ps->particleCount(), 500);
    // The object is turned by 90 degrees, so its up differs from the world's. A cone or hemisphere
    // aimed along the world's axes would fail the cosine check.
    const glm::vec3 up = ps->transform().up();
    float lowest = 1.0f;
    for (const auto& p : ps->particles()) {
      EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1.0f + 1e-4f);  // startSpeed 2..4
      lowest = std::min(lowest, glm::dot(glm::normalize(p.velocity), up));
      float off = glm::distance(p.position, centre);
      if (c.fromCentre) {
        EXPECT_LT(off, 1e-5f);
      } else {
        EXPECT_LE(off, c.radius + 1e-5f);
      }
    }
    EXPECT_GE(lowest, c.minCosine);
    // The lower bound alone would pass if a sphere or point sent everything upwards, so these two
    // must also reach nearly straight down. With evenly spread directions about 5% lie below a
    // cosine of -0.9, some 25 of 500.
    if (c.minCosine < -0.5f) {
      EXPECT_LT(lowest, -0.9f) << "some fly the other way";
    }
    engine().Destroy(&ps->gameObject());
    game_.RunFrames(1);
  }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereBorn) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world ? "world space" : "local space");
    ParticleSystem* ps = Make([&](ParticleSystem& p) {
      p.playOnAwake = false;
      p.worldSpace = world;
      p.startSpeed = {0, 0};
      p.startLifetime = {5, 5};
    });
    ps->Emit(1);
    game_.RunFrames(1);
    // The object moves after the birth. The drawn vertices are compared, as they show where the
    // particle ends up in either space: still at 0, or carried along to 10.
    ps->transform().SetPosition({10, 0, 0});
    game_.RunFrames(1);
    std::vector<engine::ColorVertex> v;
    ps->AppendBillboards({1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 6u);
    // The six vertices are two triangles of one quad, and vertices 0 and 2 are opposite corners,
    // so their mean is the sprite's centre.
    glm::vec3 centre = 0.5f * (v[0].position + v[2].position);
    EXPECT_NEAR(centre.x, world ? 0.0f : 10.0f, 1e-4f);
    engine().Destroy(&ps->gameObject());
    game_.RunFrames(1);
  }
}

// Plays the same scene for 20 frames in a fresh engine with the given seed. Positions are copied
// out because the engine ends with this function. ADD_FAILURE stands in for an ASSERT, which
// cannot be used in a function that returns a value.
std::vector<glm::vec3> SparksWithSeed(uint32_t seed) {
  testing_support::TestEngine game(false, seed);
  game.WriteScene("Sparks", R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem",
      "emissionRate": 50, "bursts": [[0, 20]], "shapeRadius": 1}]}]})");
  game.Load("Sparks");
  GameObject* o = game.engine().Find("Sparks");
  if (!o) {
    ADD_FAILURE() << "no Sparks";
    return {};
  }
  game.RunFrames(20);
  std::vector<glm::vec3> out;
  for (const auto& p : o->GetComponent<ParticleSystem>()->particles()) out.push_back(p.position);
  return out;
}

TEST(ParticleSeedTest, TheSameSeedGivesTheSameSparks) {
  std::vector<glm::vec3> a = SparksWithSeed(7), b = SparksWithSeed(7), c = SparksWithSeed(8);
  ASSERT_GT(a.size(), 20u);
  EXPECT_EQ(a, b);
  // Equal counts are required first, so that the difference checked next comes from the positions
  // and not from one run having more sparks.
  ASSERT_EQ(a.size(), c.size());
  EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ValuesOutOfRangeAreCorrectedWithOneWarningEach) {
  // The capture has to exist before the scene is loaded, or warnings given during loading would be
  // missed.
  engine::LogCapture log;
  ParticleSystem* ps = Load(R"({"objects": [{"name": "Effect", "components": [{"type": "ParticleSystem",
      "emissionRate": 1e9, "maxParticles": 100000000, "loop": true, "duration": 0,
      "startLifetime": [-1, 1e30], "startSize": [1e30, 1e30], "startSpeed": [1e30, -1e30],
      "drag": -3, "bursts": [[-5, 1e12], [7, 1]], "shape": "blob", "shapeAngle": 720}]}]})");
  ASSERT_NE(ps, nullptr);
  game_.RunFrames(30);
  EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleCap);
  // Entries are field names or pieces of message text, each looked for in lines that also name the
  // object. The 30 frames already run would multiply a warning repeated per frame.
  for (const char* field : {"emissionRate", "maxParticles", "startLifetime", "startSize", "startSpeed", "drag",
                            "shapeAngle", "shape \"blob\" is unknown", "never fires"}) {
    SCOPED_TRACE(field);
    int lines = 0;
    for (const std::string& line : log.Lines())
      if (line.find("ParticleSystem on 'Effect'") != std::string::npos && line.find(field) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "once, not every frame";
  }

  // Values no scene file can hold, set from code.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  ps->Clear();
  ps->duration = nan;
  ps->startDelay = inf;
  ps->startLifetime = {nan, inf};
  ps->startSpeed = {nan, nan};
  ps->startSize = {inf, nan};
  ps->endSize = nan;
  ps->startColor = {nan, inf, -inf, nan};
  ps->gravity = inf;
  ps->drag = nan;
  ps->emissionRate = inf;
  ps->shapeRadius = nan;
  // Asks for about a billion particles (1073741824); the request must be cut to the cap, not taken
  // as a size to allocate.
  ps->Emit(1 << 30);
  game_.RunFrames(5);
  EXPECT_LE(ps->particleCount(), ParticleSystem::kParticleCap);
  std::vector<engine::ColorVertex> v;
  ps->AppendBillboards({1, 0, 0}, {0, 1, 0}, v);
  // Without this check the loop below would pass on an empty list and prove nothing about the bad
  // values.
  ASSERT_FALSE(v.empty());
  for (const auto& x : v) {
    ASSERT_TRUE(std::isfinite(x.position.x) && std::isfinite(x.position.y) && std::isfinite(x.position.z));
    ASSERT_TRUE(std::isfinite(x.color.x) && std::isfinite(x.color.w));
  }
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCameraCounterClockwiseOnScreen) {
  GameObject* eye = engine().CreateObject("Eye");
  eye->transform().SetPosition({2, 3, -8});
  eye->transform().SetEulerAngles({15, 20, 5});
  auto* cam = eye->AddComponent<engine::Camera>();
  const glm::vec3 forward = eye->transform().forward();
  ParticleSystem* ps = Make(
      [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startSize = {0.5f, 0.5f};
        p.endSize = 1.0f;
      },
      eye->transform().TransformPoint({0, 0, 10}));
  ps->Emit(3);
  std::vector<engine::ColorVertex> v;
  ps->AppendBillboards(eye->transform().right(), eye->transform().up(), v);
  ASSERT_EQ(v.size(), 18u);
  for (size_t t = 0; t < v.size(); t += 3) {
    // The normal's sign is ignored here, since this part checks just that the sprite's plane is
    // square to the view. The winding is tested on the projected points below.
    glm::vec3 n = glm::cross(v[t + 1].position - v[t].position, v[t + 2].position - v[t].position);
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(n), forward)), 1.0f, 1e-4f) << "the sprite faces the camera";
    glm::vec3 s0 = cam->WorldToScreenPoint(v[t].position), s1 = cam->WorldToScreenPoint(v[t + 1].position),
              s2 = cam->WorldToScreenPoint(v[t + 2].position);
    // Twice the signed area of the projected triangle, positive for a counter-clockwise turn with
    // y up: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1.
    float turn = (s1.x - s0.x) * (s2.y - s0.y) - (s1.y - s0.y) * (s2.x - s0.x);
    EXPECT_GT(turn, 0.0f) << "counter-clockwise on screen";
  }
  EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.5f, 1e-5f) << "a side is the particle's size";
  EXPECT_EQ(v[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(v[2].uv, glm::vec2(1, 1));
  EXPECT_EQ(ps->blend(), engine::BlendMode::Additive);
  ps->additive = false;
  EXPECT_EQ(ps->blend(), engine::BlendMode::Alpha);
}

TEST_F(ParticleSystemTest, StretchedSparksRunAlongTheirMotionAndStillFaceTheCamera) {
  // A spark flying along the view's right axis at 10 units/s, drawn with 0.05 s of stretch: a streak
  // 0.5 + 10 * 0.05 = 1 unit long and 0.5 across; one flying at the camera stays round.
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.playOnAwake = false;
    p.shape = "cone";
    p.shapeAngle = 0.0f;
    p.startSpeed = {10.0f, 10.0f};
    p.startSize = {0.5f, 0.5f};
    p.speedStretch = 0.05f;
  }, glm::vec3(0.0f), {0, 0, -90});  // the cone's +y turned to the world's +x
  ps->Emit(1);
  ASSERT_NEAR(ps->particles()[0].velocity.x, 10.0f, 1e-3f);
  std::vector<engine::ColorVertex> v;
  ps->AppendBillboards({1, 0, 0}, {0, 1, 0}, v);
  ASSERT_EQ(v.size(), 6u);
  // The box starts inside out, so the first vertex replaces both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& x : v) lo = glm::min(lo, x.position), hi = glm::max(hi, x.position);
  EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f) << "long along the motion";
  EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-4f) << "the particle's size across it";
  glm::vec3 n = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
  EXPECT_GT(n.z, 0.0f) << "the same winding as a round sprite seen down -z";

  std::vector<engine::ColorVertex> facing;
  // Here the velocity is perpendicular to both view axes, so it has no direction within the
  // sprite's plane to stretch along, and the side must stay at 0.5.
  ps->AppendBillboards({0, 0, 1}, {0, 1, 0}, facing);  // a view looking along the spark's flight
  ASSERT_EQ(facing.size(), 6u);
  EXPECT_NEAR(glm::distance(facing[0].position, facing[1].position), 0.5f, 1e-4f) << "round when flying at the eye";
}

}  // namespace
}  // namespace render_test
