#include "menus/ToogleObjectScript.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

bool ToogleObjectScript::isON() const {
  engine::Log::Info(std::string("isON ") + (isOn ? "True" : "False"));
  return isOn;
}

void ToogleObjectScript::setState(bool /*ison*/) {}

void ToogleObjectScript::OnToogleClick() {}

void RegisterToogleObjectScript(engine::ComponentRegistry& r) {
  r.Add<ToogleObjectScript>("ToogleObjectScript")
      .TENPIN_FIELD(ToogleObjectScript, obj1)
      .TENPIN_FIELD(ToogleObjectScript, obj2)
      .TENPIN_FIELD(ToogleObjectScript, isToogle)
      .TENPIN_FIELD(ToogleObjectScript, isOn)
      .TENPIN_OP(ToogleObjectScript, OnToogleClick);
}
