#include "menus/PinManager.h"

PinOption::PinOption(std::string m, std::string c, engine::TemplateRef o, std::string n)
    : mat(std::move(m)), colar(std::move(c)), effect(std::move(o)), name(std::move(n)) {}
void PinManager::Awake() {}
void PinManager::Start() {}
const PinOption& PinManager::getPinOptAtIdx(int idx) const {
  static const PinOption none;
  return idx >= 0 && idx < static_cast<int>(m_pins.size()) ? m_pins[idx] : (m_pins.empty() ? none : m_pins[0]);
}
void PinManager::setPinOpt(engine::GameObject*, int) {}
void PinManager::getMarkedSelected(std::vector<int>& ids) {
  ids.assign(count(), 0);
  if (!ids.empty()) ids[0] = 1;
}
void PinManager::reloadSelection() {}
void PinManager::saveSelection() {}
void PinManager::loadSelection() {}
