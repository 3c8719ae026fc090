// The physics budgets, measured on the lane with its measured values (4 substeps, multi-sphere
// pins, gravity -20, the lane's frictions and bounces), one fixed step each: PhysicsWorld::Step(0.02)
// and then DispatchContacts, as the engine runs them.
//   Impact        a ball rolling at 20 units/s into ten standing pins, all awake and touching: every
//                 timed step is one of the 0.8 s after the ball reaches the head pin (the rack is
//                 set up again, untimed, after each 40 steps); goal: 250 us or less.
//   RestingRack   ten pins asleep on the deck; goal: 20 us or less.
//   RollingBall   the ball alone, rolling down the lane, for comparison.
//
// Run: tenpin_physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MultiSphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Paths.h"

namespace {

using bench::ScratchDir;

using engine::GameObject;
using engine::PhysicMaterial;
using engine::Rigidbody;

constexpr float kStep = 0.02f;
constexpr float kInch = 0.1687f;  // units per inch
constexpr int kImpactSteps = 40;  // steps timed after each set-up of the rack

/// The lane, the rack and the ball, built in code from the measured values.
class Lane {
 public:
  explicit Lane(bool withPins, bool withBall) {
    engine_ = bench::MakeEngine(dir_);

    engine::WorldSettings s;
    s.gravity = {0, -20, 0};
    s.substeps = 4;
    s.solverIterations = 10;
    s.splitImpulse = true;
    s.contactBreakingThreshold = 0.02f;
    s.restitutionVelocityThreshold = 0.6f;
    world().Apply(s);

    BuildLane();
    if (withPins)
      for (const glm::vec3& spot : RackSpots()) pins_.push_back(MakePin(spot));
    if (withBall) ball_ = MakeBall();
    world().Step(kStep);  // builds every body
  }

  engine::PhysicsWorld& world() { return engine_->physics(); }
  void Step() {
    world().Step(kStep);
    world().DispatchContacts();
  }

  /// Pins back on their spots, standing and awake; the ball rolling at `ballZ` (by default just
  /// short of the head pin).
  void SetUp(float ballZ = -46.0f + 0.717f + 0.402f + 0.05f) {
    std::vector<glm::vec3> spots = RackSpots();
    for (size_t i = 0; i < pins_.size(); ++i) {
      pins_[i]->transform().SetPositionAndRotation(spots[i] + glm::vec3(0, 0.01f, 0), glm::quat(1, 0, 0, 0));
      Rigidbody* rb = pins_[i]->GetComponent<Rigidbody>();
      rb->SetVelocity(glm::vec3(0.0f));
      rb->SetAngularVelocity(glm::vec3(0.0f));
      rb->WakeUp();
    }
    if (ball_) {
      // About 0.48 right of the head pin: the pocket. Rolling without slipping at 20 units/s.
      ball_->transform().SetPositionAndRotation({-0.48f, 0.717f, ballZ}, glm::quat(1, 0, 0, 0));
      Rigidbody* rb = ball_->GetComponent<Rigidbody>();
      rb->SetVelocity({0, 0, -20});
      rb->SetAngularVelocity({-20.0f / 0.717f, 0, 0});
    }
  }

  int awake() const { return engine_->physics().awakeBodyCount(); }

 private:
  static std::vector<glm::vec3> RackSpots() {
    std::vector<glm::vec3> spots;
    for (int row = 0; row < 4; ++row)
      for (int i = 0; i <= row; ++i) spots.push_back({(i - row / 2.0f) * 2.024f, 0.0f, -46.0f - row * 1.753f});
    return spots;
  }

  GameObject* Box(const std::string& name, const glm::vec3& lo, const glm::vec3& hi, float friction, float restitution,
                  float angleZ = 0.0f) {
    GameObject* o = engine_->CreateObject(name);
    o->transform().SetPosition((lo + hi) * 0.5f);
    o->transform().SetEulerAngles({0, 0, angleZ});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(hi - lo);
    PhysicMaterial m;
    m.friction = friction;
    m.restitution = restitution;
    box->SetMaterial(m);
    return o;
  }

  void BuildLane() {
    Box("Lane", {-3.5f, -1, -44.5f}, {3.5f, 0, 4}, 0.5f, 0.3f);
    Box("Deck", {-3.5f, -1.6f, -51.81f}, {3.5f, 0, -44.5f}, 0.5f, 0.3f);
    // Gutters: round channels 0.45 deep (radius 0.9), six boxes on each side along the arc.
    for (int side : {-1, 1}) {
      float cx = side * 4.28f;
      for (int k = 0; k < 6; ++k) {
        float deg = -50.0f + 20.0f * static_cast<float>(k);  // from the bottom of the arc
        float a = glm::radians(deg);
        glm::vec3 mid(cx + 0.95f * std::sin(a), 0.45f - 0.95f * std::cos(a), -23.905f);
        glm::vec3 half(0.17f, 0.05f, 27.905f);
        Box("Gutter", mid - half, mid + half, 0.5f, 0.2f, deg);
      }
      Box("Capping", {side * 5.06f - 0.1f, -0.45f, -43}, {side * 5.06f + 0.1f, 0.6f, 4}, 0.5f, 0.5f);
      float x = side * (5.06f + 0.15f);
      Box("Kickback", {x - 0.15f, -1.6f, -57.3f}, {x + 0.15f, 6, -43}, 0.5f, 0.5f);
    }
    Box("Pit", {-5.06f, -2.6f, -57.3f}, {5.06f, -1.6f, -51.81f}, 0.8f, 0.2f);
    Box("Cushion", {-5.06f, -1.6f, -57.31f}, {5.06f, 4.4f, -56.81f}, 0.9f, 0.1f);
  }

  GameObject* MakePin(const glm::vec3& spot) {
    GameObject* o = engine_->CreateObject("Pin");
    o->SetTag("Pin");
    o->transform().SetPosition(spot + glm::vec3(0, 0.01f, 0));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(1.81f);
    rb->SetCenterOfMass({0, 0.98f, 0});
    rb->SetInertiaTensor({0.677f, 0.0975f, 0.677f});
    rb->SetLinearDamping(0.05f);
    rb->SetAngularDamping(0.2f);
    auto* shape = o->AddComponent<engine::MultiSphereCollider>();
    std::vector<glm::vec4> spheres = {{0, 1.6f * kInch, 0, 1.55f * kInch},
                                      {0, 3.2f * kInch, 0, 2.3f * kInch},
                                      {0, 4.5f * kInch, 0, 2.383f * kInch},
                                      {0, 5.8f * kInch, 0, 2.3f * kInch},
                                      {0, 13.75f * kInch, 0, 1.25f * kInch}};
    for (int i = 0; i < 8; ++i) {
      float a = 2.0f * 3.14159265f * static_cast<float>(i) / 8.0f;
      spheres.push_back({kInch * std::cos(a), 0.15f * kInch, kInch * std::sin(a), 0.15f * kInch});
    }
    shape->SetSpheres(spheres);
    shape->SetMargin(0.01f);
    PhysicMaterial m;
    m.friction = 0.7f;
    m.restitution = 0.75f;
    m.rollingFriction = 0.02f;
    m.spinningFriction = 0.02f;
    shape->SetMaterial(m);
    return o;
  }

  GameObject* MakeBall() {
    GameObject* o = engine_->CreateObject("Ball");
    o->SetTag("Ball");
    o->transform().SetPosition({0, 0.717f, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(8.5f);
    rb->SetInertiaRatio(0.4f);
    rb->SetNeverSleep(true);
    rb->SetMaxAngularVelocity(40.0f);
    rb->SetCollisionDetection(engine::CollisionDetection::Continuous);
    rb->SetCcdMotionThreshold(0.36f);
    rb->SetCcdSweptSphereRadius(0.57f);
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.717f);
    PhysicMaterial m;
    m.friction = 0.15f;
    m.restitution = 0.8f;
    sphere->SetMaterial(m);
    return o;
  }

  ScratchDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<GameObject*> pins_;
  GameObject* ball_ = nullptr;
};

void BM_Impact(benchmark::State& state) {
  Lane lane(true, true);
  int step = kImpactSteps;
  double awake = 0.0;
  for (auto _ : state) {
    if (step == kImpactSteps) {
      state.PauseTiming();
      lane.SetUp();
      step = 0;
      state.ResumeTiming();
    }
    lane.Step();
    ++step;
    awake += lane.awake();
  }
  state.counters["awake"] = awake / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Impact)->Unit(benchmark::kMicrosecond);

void BM_RestingRack(benchmark::State& state) {
  Lane lane(true, false);
  lane.SetUp();
  for (int i = 0; i < 250; ++i) lane.Step();  // 5 s: settled and asleep
  if (lane.awake() != 0) {
    state.SkipWithError("the rack did not fall asleep");
    return;
  }
  for (auto _ : state) lane.Step();
  if (lane.awake() != 0) state.SkipWithError("the rack woke up");
}
BENCHMARK(BM_RestingRack)->Unit(benchmark::kMicrosecond);

void BM_RollingBall(benchmark::State& state) {
  Lane lane(false, true);
  lane.SetUp(0.0f);
  int step = 0;
  for (auto _ : state) {
    if (++step == 100) {  // 2 s, 40 units: keep it on the lane
      state.PauseTiming();
      lane.SetUp(0.0f);
      step = 0;
      state.ResumeTiming();
    }
    lane.Step();
  }
}
BENCHMARK(BM_RollingBall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
