#include "app/Utils.h"

#include "app/Constants.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "match/BowlingScript.h"

float Utils::getTopAdjustGUI() {
  engine::Engine* e = engine::Engine::Current();
  if (!e || e->screen().height <= 0) return 0.0f;
  // Single precision, in this order: y * 1280 / height.
  float y = e->screen().safeArea.y;
  return y * static_cast<float>(App::Constants::GUIFixedHeight) / static_cast<float>(e->screen().height);
}

BowlingScript* Utils::getBowlingScript() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::GameObject* o = e->FindWithTag(std::string(App::Constants::BowlingScriptTag));
  return o ? o->GetComponent<BowlingScript>() : nullptr;
}

std::string Utils::format2Fields(const std::string& firstField, char separator, const std::string& secondField) {
  return firstField + separator + secondField;
}

void Utils::split2Fields(const std::string& sourceString, char separator, std::string& firstField,
                         std::string& secondField) {
  size_t first = sourceString.find(separator);
  firstField = sourceString.substr(0, first);
  if (first == std::string::npos) {
    secondField.clear();
    return;
  }
  size_t second = sourceString.find(separator, first + 1);
  secondField = sourceString.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
