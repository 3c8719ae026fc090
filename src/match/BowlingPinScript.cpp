#include "match/BowlingPinScript.h"

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/Manager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "match/BowlingSetScript.h"

namespace {

// Angles in the log read as the engine reports them: "12", "359.5" (never "-0").
std::string Num(float v) {
  std::ostringstream out;
  out << v + 0.0f;
  return out.str();
}

}  // namespace

void BowlingPinScript::Awake() {
  originalPos = transform().position();
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BowlingPinScript::OnCollisionEnter(const engine::Collision& collision) {
  if (!manager) {
    if (engine::GameObject* found = engine().Find("Manager")) manager = found->GetComponent<Manager>();
  }
  const std::string& tag = collision.otherTag;
  if (tag != "BowlingPin" && tag != "Disk" && tag != "Alley") return;
  if (hitCan.empty() || !manager || !manager->SoundFxOn()) return;
  if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
    // A hard knock is loud, a graze barely heard; 10 units/s and faster play at full volume.
    source->volume = glm::length(collision.relativeVelocity) / 10.0f;
    source->PlayOneShot(hitCan);
  }
  if (tag != "Alley") setEffectActive(true);
}

void BowlingPinScript::CheckPin(bool hasMovingBase) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
  bool fallen = hasMovingBase ? hasMovedWithMovingBase() : hasMoved();
  if (fallen) {
    if (bowlingSet) bowlingSet->Reduce(pin_number);
    gameObject().SetActive(false);
  }
  setEffectActive(false);
}

bool BowlingPinScript::hasMoved() {
  const bool log = manager && manager->IsTestingOnly();
  const std::string number = std::to_string(pin_number + 1);
  const glm::vec3 at = transform().position();
  if (std::abs(originalPos.x - at.x) > movedDetected.x || std::abs(originalPos.y - at.y) > movedDetected.y ||
      std::abs(originalPos.z - at.z) > movedDetected.z) {
    if (log) engine::Log::Info("pin_number: " + number + " location moved");
    return true;
  }
  // Only the tilt about z (sideways across the lane) decides here; a small nod about x is noise
  // from the deck on a fixed lane.
  const glm::vec3 angles = transform().eulerAngles();
  if (angles.z > 10.0f && angles.z < 350.0f) {
    if (log)
      engine::Log::Info("pin_number: " + number + " ======= in pin , x angle : " + Num(angles.x) +
                        "z angle: " + Num(angles.z));
    return true;
  }
  return false;
}

bool BowlingPinScript::hasMovedWithMovingBase() {
  // The base carries the pins along, so only their tilt says anything.
  const bool log = manager && manager->IsTestingOnly();
  const glm::vec3 angles = transform().eulerAngles();
  const std::string line = "pin_number: " + std::to_string(pin_number + 1) + " ======= in pin , x angle : " +
                           Num(angles.x) + " z angle: " + Num(angles.z);
  if (log) engine::Log::Info(line);
  if (angles.x > 0.5f || (angles.z > 3.0f && angles.z < 350.0f)) {
    if (log) engine::Log::Info(line);
    return true;
  }
  return false;
}

void BowlingPinScript::removePinEffect() {
  if (transform().childCount() == 0) return;
  engine::Transform* effect = transform().GetChild(0);
  // Detach first: the destroy waits for the end of the frame, and a new effect must be child 0 now.
  effect->SetParent(nullptr);
  engine().Destroy(&effect->gameObject());
}

void BowlingPinScript::createPinEffect(const engine::TemplateRef& effect) {
  removePinEffect();
  if (!effect) return;
  engine::GameObject* copy = engine().Instantiate(effect, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!copy) return;
  copy->SetActive(false);
  copy->transform().SetParent(&transform());
  copy->transform().SetLocalPosition(glm::vec3(0.0f));
}

void BowlingPinScript::setEffectActive(bool flag) {
  if (transform().childCount() == 0) return;
  transform().GetChild(0)->gameObject().SetActive(flag);
}
