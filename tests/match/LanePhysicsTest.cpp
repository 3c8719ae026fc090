// The lane as scene data, checked by playing it: the real lane and pin templates, a ball thrown as the
// game throws it (one fixed step of force along the aim, and the forward-roll torque), the pins
// judged six seconds later by the fixed-lane fall test. Each figure is taken over 50 seeds of small
// aim and start errors, so a change of lane, pin or ball data that spoils the game shows here.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "support/LaneRack.h"
#include "support/TestSupport.h"

namespace {

using lane_rack::Fallen;
using lane_rack::PinTouchFlag;
using lane_rack::RackSpots;
using lane_rack::Vec;

constexpr float kStep = 0.02f;
constexpr int kSeeds = 50;
constexpr float kBallRadius = 0.717f;
constexpr float kLaunchZ = 3.0f;
constexpr float kJudgeAfter = 6.0f;  // seconds from the throw to the count of the pins
constexpr float kMinForce = 6400.0f + 300.0f * 1.8f;
constexpr float kMaxForce = 6400.0f + 2500.0f * 1.8f;

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(TENPIN_ASSET_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A throw as the swipe makes it: launch x, aim angle (90 straight, 84..96) and force.
struct Throw {
  float x;
  float angle;
  float force;
};

struct Outcome {
  int felled = 0;
  float firstContact = -1.0f;  // seconds from the throw; -1 when the ball never touched a pin
  float xAtDeck = 0.0f;        // the ball's x as it reaches the pin deck
  bool gutter = false;         // the ball dropped into a gutter (beside the lane or the deck)
  std::vector<std::string> faults;  // pins or the ball where no solid body may be
};

class LanePhysicsTest : public ::testing::Test {
 protected:
  LanePhysicsTest() {
    game_.WriteTemplate("lane", ReadAsset("templates/lane.json"));
    game_.WriteTemplate("pinsetter", ReadAsset("templates/pinsetter.json"));
    game_.WriteTemplate("pin", ReadAsset("templates/pin.json"));
    game_.WriteTemplate("ball", ReadAsset("templates/ball.json"));
    game_.assets().Write("materials.json", ReadAsset("materials.json"));
    game_.Restart();  // the material library is read at start-up
    game_.engine().registry().Add<PinTouchFlag>("PinTouchFlag");
  }

  engine::Engine& engine() { return game_.engine(); }
  engine::PhysicsWorld& world() { return engine().physics(); }

  /// A fresh scene: the lane, the rack on its spots and, when `ballAt` is given, the ball resting there.
  void LoadLane(const glm::vec3* ballAt) {
    std::string objects = R"({"template": "lane"}, {"name": "Rack", "children": [)";
    std::vector<glm::vec3> spots = RackSpots();
    for (size_t i = 0; i < spots.size(); ++i) {
      if (i) objects += ", ";
      objects += R"({"template": "pin", "name": "pin_)" + std::to_string(i + 1) + R"(", "transform": {"position": )" +
                 Vec(spots[i]) + "}}";
    }
    objects += "]}";
    if (ballAt)
      objects += R"(, {"template": "ball", "name": "Ball", "transform": {"position": )" + Vec(*ballAt) +
                 R"(}, "components": [{"type": "PinTouchFlag"}]})";
    game_.WriteScene("Lane", R"({"objects": [)" + objects + "]}");
    game_.Load("Lane");
    pins_.clear();
    for (size_t i = 0; i < spots.size(); ++i) {
      engine::GameObject* pin = engine().Find("Rack/pin_" + std::to_string(i + 1));
      ASSERT_NE(pin, nullptr);
      pins_.push_back(pin);
    }
  }

  void Step() {
    world().Step(kStep);
    world().DispatchContacts();
  }

  /// Names whatever is where the lane's walls and floors should have stopped it.
  void CheckContained(float t, std::vector<std::string>& faults) {
    auto check = [&](const engine::GameObject& o) {
      glm::vec3 p = o.transform().position();
      bool belowDeck = p.y < -0.3f && std::abs(p.x) < 3.5f && p.z > -51.81f;
      bool outside = std::abs(p.x) > 5.66f || p.z < -57.3f || p.z > 12.0f || p.y < -1.7f;
      if (belowDeck || outside)
        faults.push_back(o.name() + " at " + Vec(p) + " after " + std::to_string(t) + " s");
    };
    for (engine::GameObject* pin : pins_) check(*pin);
    if (engine::GameObject* ball = engine().Find("Ball")) check(*ball);
  }

  /// Throws from a fresh rack, with the seed's aim error (+-0.5 degrees) and start error (+-0.2).
  Outcome Roll(const Throw& t, uint32_t seed) {
    engine::Random random(seed);
    float angle = t.angle + random.Range(-0.5f, 0.5f);
    glm::vec3 start(t.x + random.Range(-0.2f, 0.2f), kBallRadius + 0.01f, kLaunchZ);
    Outcome out;
    LoadLane(&start);
    if (pins_.size() != 10) return out;
    for (int i = 0; i < 25; ++i) Step();  // the rack and the ball come to rest

    engine::GameObject* ball = engine().Find("Ball");
    auto* body = ball->GetComponent<engine::Rigidbody>();
    auto* flag = ball->GetComponent<PinTouchFlag>();
    flag->touched = false;
    glm::vec3 aim(std::cos(glm::radians(180.0f - angle)), 0.0f, -1.0f);
    body->AddTorque(glm::vec3(-1, 0, 0) * t.force / 7.0f);
    body->AddForce(aim * t.force);
    const int steps = static_cast<int>(std::lround(kJudgeAfter / kStep));
    for (int i = 1; i <= steps; ++i) {
      Step();
      glm::vec3 p = ball->transform().position();
      if (p.z > -51.81f && p.y < 0.5f && std::abs(p.x) > 3.5f) out.gutter = true;
      if (flag->touched && out.firstContact < 0.0f) out.firstContact = i * kStep;
      if (p.z > -44.5f) out.xAtDeck = p.x;
      CheckContained(i * kStep, out.faults);
    }
    std::vector<glm::vec3> spots = RackSpots();
    for (size_t i = 0; i < pins_.size(); ++i) out.felled += Fallen(*pins_[i], spots[i]) ? 1 : 0;
    return out;
  }

  /// Rolls one throw for every seed and fails on any pin or ball that left the lane's walls.
  std::vector<Outcome> RollSeeds(const Throw& t, bool randomForce = false) {
    std::vector<Outcome> all;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
      Throw thrown = t;
      if (randomForce) thrown.force = engine::Random(seed + 1000).Range(kMinForce, kMaxForce);
      all.push_back(Roll(thrown, seed));
      for (const std::string& f : all.back().faults)
        ADD_FAILURE() << "seed " << seed << ", throw from x " << t.x << " at " << t.angle << ": " << f;
    }
    return all;
  }

  static double StrikeRate(const std::vector<Outcome>& all) {
    int strikes = 0;
    for (const Outcome& o : all) strikes += o.felled == 10 ? 1 : 0;
    return static_cast<double>(strikes) / static_cast<double>(all.size());
  }
  static double MeanFelled(const std::vector<Outcome>& all) {
    double sum = 0.0;
    for (const Outcome& o : all) sum += o.felled;
    return sum / static_cast<double>(all.size());
  }

  testing_support::TestGame game_;
  std::vector<engine::GameObject*> pins_;
};

TEST_F(LanePhysicsTest, TemplateCarriesTheWorldSettingsTagsAndVisiblePieces) {
  LoadLane(nullptr);
  const engine::WorldSettings& s = world().settings();
  EXPECT_FLOAT_EQ(s.gravity.y, -20.0f);
  EXPECT_EQ(s.substeps, 4);
  EXPECT_EQ(s.solverIterations, 10);
  EXPECT_TRUE(s.splitImpulse);
  EXPECT_FLOAT_EQ(s.contactBreakingThreshold, 0.02f);
  EXPECT_FLOAT_EQ(s.restitutionVelocityThreshold, 0.6f);

  for (const char* name : {"Lane/LaneBed", "Lane/PinDeck"}) {
    engine::GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->tag(), "Alley") << name;  // the pins play their clatter on it
  }
  auto* bed = engine().Find("Lane/LaneBed")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(bed, nullptr);
  ASSERT_FALSE(bed->materialNames.empty());
  EXPECT_EQ(bed->materialNames[0], "Lane Wood");  // the alley material screen swaps entry 0

  // Every solid piece of the lane is drawn, and sits on the default layer that meets balls and pins.
  int solids = 0;
  std::vector<engine::Transform*> open = {&engine().Find("Lane")->transform()};
  while (!open.empty()) {
    engine::GameObject& o = open.back()->gameObject();
    open.pop_back();
    for (engine::Transform* c : o.transform().children()) open.push_back(c);
    EXPECT_EQ(o.layer(), 0) << o.name();
    if (o.GetComponent<engine::Collider>()) {
      ++solids;
      EXPECT_NE(o.GetComponent<engine::MeshRenderer>(), nullptr) << o.name() << " collides but is not drawn";
    }
  }
  EXPECT_GE(solids, 20);
}

// Straight down onto the lane's surfaces: the lane's top, the gutter's bottom, the pit floor.
TEST_F(LanePhysicsTest, SurfacesLieAtTheirHeights) {
  LoadLane(nullptr);
  struct Probe {
    float x, z, wantY;
    const char* what;
  };
  const Probe probes[] = {
      {0.0f, 8.0f, 0.0f, "approach"},          {0.0f, 3.0f, 0.0f, "lane at the launch spot"},
      {3.4f, -20.0f, 0.0f, "lane's left edge"}, {-3.4f, -20.0f, 0.0f, "lane's right edge"},
      {0.3f, -44.0f, 0.0f, "lane before the deck"}, {-2.0f, -48.0f, 0.0f, "pin deck between the spots"},
      {4.28f, 0.0f, -0.45f, "left gutter's bottom"}, {-4.28f, -30.0f, -0.45f, "right gutter's bottom"},
      {4.28f, -51.0f, -0.45f, "left gutter beside the deck"}, {0.0f, -54.0f, -1.6f, "pit floor"},
      {-4.5f, -56.0f, -1.6f, "pit floor by the kickback"},
  };
  for (const Probe& p : probes) {
    auto hit = world().Raycast({p.x, 5.0f, p.z}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit.has_value()) << p.what;
    EXPECT_NEAR(hit->point.y, p.wantY, 0.03f) << p.what;
  }
  // Sideways out of the lane at ball height: the capping, then the kickbacks, stop a ball.
  for (float z : {0.0f, -30.0f, -45.0f, -55.0f})
    for (float side : {1.0f, -1.0f}) {
      auto hit = world().Raycast({0.0f, 0.3f, z}, {side, 0, 0}, 20.0f);
      ASSERT_TRUE(hit.has_value()) << "z " << z << " side " << side;
      EXPECT_LE(std::abs(hit->point.x), 5.07f) << "z " << z;
    }
}

TEST_F(LanePhysicsTest, MiddleForceReachesTheHeadPinInTwoToThreeSeconds) {
  std::vector<Outcome> all = RollSeeds({0.0f, 90.0f, 8500.0f});
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_GE(all[i].firstContact, 2.0f) << "seed " << i + 1;
    EXPECT_LE(all[i].firstContact, 3.0f) << "seed " << i + 1;
  }
}

TEST_F(LanePhysicsTest, PocketStrikesMoreOftenThanTheHeadOnHit) {
  std::vector<Outcome> centred = RollSeeds({0.0f, 90.0f, kMaxForce});
  std::vector<Outcome> pocket = RollSeeds({2.7f, 87.0f, kMaxForce});
  double centredRate = StrikeRate(centred), pocketRate = StrikeRate(pocket);
  RecordProperty("centred_strike_rate", std::to_string(centredRate));
  RecordProperty("pocket_strike_rate", std::to_string(pocketRate));
  // A head-on hit often leaves a split, but it fells most of the rack.
  EXPECT_GE(centredRate, 0.2);
  EXPECT_LE(centredRate, 0.8);
  EXPECT_GE(MeanFelled(centred), 7.0);
  EXPECT_GT(pocketRate, centredRate);
  for (size_t i = 0; i < centred.size(); ++i) EXPECT_FALSE(centred[i].gutter) << "seed " << i + 1;

  // The same pattern by where the ball arrives: square on the head pin it mostly leaves pins
  // standing; a quarter to half a ball off centre it mostly strikes.
  int headOn = 0, headOnStrikes = 0, inPocket = 0, pocketStrikes = 0;
  for (const auto* series : {&centred, &pocket})
    for (const Outcome& o : *series) {
      float off = std::abs(o.xAtDeck);
      if (off < 0.15f) {
        ++headOn;
        headOnStrikes += o.felled == 10 ? 1 : 0;
      } else if (off > 0.25f && off < 0.6f) {
        ++inPocket;
        pocketStrikes += o.felled == 10 ? 1 : 0;
      }
    }
  ASSERT_GE(headOn, 10);
  ASSERT_GE(inPocket, 10);
  EXPECT_LT(headOnStrikes, headOn * 0.3) << headOnStrikes << " of " << headOn << " head-on hits struck";
  EXPECT_GT(pocketStrikes, inPocket * 0.6) << pocketStrikes << " of " << inPocket << " pocket hits struck";
}

// The widest aim from the middle of the lane always finds a gutter, at any force of a swipe.
TEST_F(LanePhysicsTest, WidestAimFromTheMiddleEndsInTheGutter) {
  for (float angle : {84.0f, 96.0f}) {
    std::vector<Outcome> all = RollSeeds({0.0f, angle, 0.0f}, true);
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_TRUE(all[i].gutter) << "angle " << angle << ", seed " << i + 1;
      EXPECT_EQ(all[i].felled, 0) << "angle " << angle << ", seed " << i + 1;
    }
  }
}

TEST_F(LanePhysicsTest, RackLeftAloneStandsForAMinute) {
  LoadLane(nullptr);
  std::vector<glm::vec3> spots = RackSpots();
  std::vector<std::string> faults;
  for (int i = 1; i <= 3000; ++i) {
    Step();
    if (i % 50 == 0) CheckContained(i * kStep, faults);
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(world().awakeBodyCount(), 0);  // a still rack costs nothing
  for (size_t i = 0; i < pins_.size(); ++i) {
    EXPECT_FALSE(Fallen(*pins_[i], spots[i])) << pins_[i]->name();
    glm::vec3 d = pins_[i]->transform().position() - spots[i];
    EXPECT_LT(std::abs(d.x) + std::abs(d.z), 0.01f) << pins_[i]->name() << " drifted";
  }
}

}  // namespace
