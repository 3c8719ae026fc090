#include "match/LaneNumberPlate.h"

#include <string>

#include "content/MeshesPinsetter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

void LaneNumberPlate::Awake() { Apply(); }

// The renderer may wake after the badge (a scene that lists it second): try again then.
void LaneNumberPlate::Start() {
  if (shown_ != number) Apply();
}

void LaneNumberPlate::SetNumber(int n) {
  number = n;
  Apply();
}

bool LaneNumberPlate::Apply() {
  int n = number;
  if (n < content::kFirstLaneNumber || n > content::kLastLaneNumber) {
    engine::Log::Warning("lane number " + std::to_string(n) + " on '" + gameObject().name() + "' is not " +
                         std::to_string(content::kFirstLaneNumber) + ".." + std::to_string(content::kLastLaneNumber) +
                         ": showing " + std::to_string(content::kFirstLaneNumber));
    n = number = content::kFirstLaneNumber;
  }
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  engine::MaterialRef material = renderer ? renderer->material() : nullptr;
  if (!material) return false;
  material->texture = content::LaneNumberTexture(n);
  shown_ = n;
  return true;
}

void RegisterLaneNumberPlate(engine::ComponentRegistry& r) {
  r.Add<LaneNumberPlate>("LaneNumberPlate").TENPIN_FIELD(LaneNumberPlate, number);
}
