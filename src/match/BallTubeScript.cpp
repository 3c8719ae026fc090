#include "match/BallTubeScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

void BallTubeScript::Start() {
  if (engine::GameObject* b = ball.get()) start_pos = b->transform().position();
  resetPos();
}

void BallTubeScript::resetPos() {
  engine::GameObject* b = ball.get();
  if (!b) return;
  b->transform().SetPosition(start_pos);
  if (auto* body = b->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

void BallTubeScript::throwBall() {
  engine::GameObject* b = ball.get();
  if (!b) return;
  auto* body = b->GetComponent<engine::Rigidbody>();
  if (!body) return;
  body->SetKinematic(false);
  body->AddForce(glm::vec3(0.0f, 0.0f, 1.0f) * force, engine::ForceMode::Force);
  body->AddTorque(glm::vec3(1.0f, 0.0f, 0.0f) * force / 3.0f, engine::ForceMode::Force);
}

void BallTubeScript::Update() {
  const float now = engine().time().time();
  if (!startCount) {
    start_tm = now;
    startCount = true;
    throwBall();
  } else if (now > start_tm + interval) {
    startCount = false;  // the next frame starts the next pass
  }
}

void BallTubeScript::OnTriggerEnter(engine::GameObject& /*other*/) {
  resetPos();
  const int n = static_cast<int>(mats.size());
  if (n == 0) {
    // Nothing to cycle through: the ball keeps its look rather than the game dividing by zero.
    engine::Log::Warning("BallTubeScript on '" + gameObject().name() + "' has no materials");
    return;
  }
  ++mat_idx;
  if (mat_idx < 0 || mat_idx >= n) mat_idx = 0;  // a scene value out of range starts the cycle over
  engine::GameObject* b = ball.get();
  auto* renderer = b ? b->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  std::vector<engine::MaterialRef> list = renderer->sharedMaterials();
  engine::MaterialRef m = engine().materials().Get(mats[static_cast<size_t>(mat_idx)]);
  if (list.empty())
    list.push_back(std::move(m));
  else
    list[0] = std::move(m);
  renderer->SetSharedMaterials(std::move(list));
}
