#include "hud/ToogleImageButtonScript.h"

#include "engine/data/ComponentRegistry.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void ToogleImageButtonScript::showImageOne() {
  SetActive(image1, true);
  SetActive(image2, false);
}

void ToogleImageButtonScript::showImageTwo() {
  SetActive(image2, true);
  SetActive(image1, false);
}

void RegisterToogleImageButtonScript(engine::ComponentRegistry& r) {
  r.Add<ToogleImageButtonScript>("ToogleImageButtonScript")
      .TENPIN_FIELD(ToogleImageButtonScript, image1)
      .TENPIN_FIELD(ToogleImageButtonScript, image2)
      .TENPIN_OP(ToogleImageButtonScript, showImageOne)
      .TENPIN_OP(ToogleImageButtonScript, showImageTwo);
}
