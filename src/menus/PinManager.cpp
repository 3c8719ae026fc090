/*
 * Builds the scene's pin catalogue from parallel lists and keeps one mark per style. Awake fills
 * the entries, loads the marks from the preferences and passes them to the Manager;
 * reloadSelection takes them back from there, and saveSelection writes them to the preferences.
 * getMarkedSelected supplies the marks with a fallback, and setPinOpt dresses a pin. The entries
 * and the marks share the index of mats, whose length sets the number of styles.
 */
#include "menus/PinManager.h"

#include <algorithm>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"

PinOption::PinOption(std::string m, std::string c, engine::TemplateRef o, std::string n)
    : mat(std::move(m)), colar(std::move(c)), effect(std::move(o)), name(std::move(n)) {}

namespace {

std::string SelectionKey(size_t index) { return "PinSelection_" + std::to_string(index); }


// Marks stored for styles this catalogue does not have (a catalogue that shrank, an edited file)
// count for nothing; they are said once at load so a lost choice can be traced.
void WarnOfStrayMarks(const engine::PreferenceStore& prefs, size_t count) {
  const std::string prefix = "PinSelection_";
  for (const std::string& key : prefs.Keys()) {
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = key.substr(prefix.size());
    // Fewer than ten digits keeps std::stoul in range, and the digit test runs first so that it
    // cannot throw. With 5 styles, PinSelection_4 passes, while PinSelection_5 and PinSelection_x
    // are both reported.
    const bool number = !digits.empty() && digits.size() < 10 &&
                        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number && std::stoul(digits) < count) continue;
    engine::Log::Warning("PinManager: the stored mark '" + key + "' names no pin style of this catalogue (" +
                         std::to_string(count) + " styles): ignored");
  }
}

}  // namespace

void PinManager::Awake() {
  manager = &Manager::Instance();
  m_pins.clear();
  for (size_t i = 0; i < mats.size(); ++i) {
    // Short lists in the scene leave the later styles without collar, effect or name.
    m_pins.emplace_back(mats[i], i < colars.size() ? colars[i] : std::string(),
                        i < effects.size() ? effects[i] : engine::TemplateRef(),
                        i < names.size() ? names[i] : std::string(" "));
  }
  // Has to come before loadSelection, which reads one key per element already in the list and
  // would load nothing into an empty one.
  m_selectedIds.assign(mats.size(), 0);
  loadSelection();
  if (manager) manager->savePinSelection(m_selectedIds);
}

void PinManager::Start() {
  engine::Log::Info("PinManger.Start");
  if (manager) manager->printSelectedPin();
}

const PinOption& PinManager::getPinOptAtIdx(int idx) const {
  static const PinOption none;
  // An index out of range falls back to style 0: with 5 styles, 9 and -1 both give entry 0. An
  // empty catalogue returns the static blank entry, because the reference must outlive the call.
  // Other references point into m_pins and end when Awake rebuilds it.
  return idx >= 0 && idx < static_cast<int>(m_pins.size()) ? m_pins[idx] : (m_pins.empty() ? none : m_pins[0]);
}

void PinManager::setPinOpt(engine::GameObject* pin, int idx) {
  if (!pin || m_pins.empty()) return;
  auto* renderer = pin->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // Works on a copy of the list and sets it back whole, so materials after the first one are kept.
  std::vector<engine::MaterialRef> list = renderer->sharedMaterials();
  engine::MaterialRef mat = engine().materials().Get(getPinOptAtIdx(idx).mat);
  if (list.empty()) {
    list.push_back(std::move(mat));
  } else {
    list[0] = std::move(mat);
  }
  renderer->SetSharedMaterials(std::move(list));
}

void PinManager::getMarkedSelected(std::vector<int>& ids) {
  // The caller's list can grow but does not shrink, and entries past the last style keep their
  // values. With 3 styles, none marked, and a list of 5, the first three become 1, 0, 0 and the
  // last two stay.
  const size_t n = static_cast<size_t>(count());
  if (ids.size() < n) ids.resize(n);
  std::fill(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n), 0);
  bool any = false;
  for (size_t i = 0; i < std::min(n, m_selectedIds.size()); ++i) {
    ids[i] = m_selectedIds[i];
    if (m_selectedIds[i] == 1) any = true;
  }
  if (any || n == 0) return;
  // Nothing marked: the racks fall back to the first style, and the catalogue remembers it.
  ids[0] = 1;
  if (!m_selectedIds.empty()) m_selectedIds[0] = 1;
}

void PinManager::reloadSelection() {
  if (manager) manager->getPinSelection(m_selectedIds);
}

void PinManager::saveSelection() {
  for (size_t i = 0; i < m_selectedIds.size(); ++i) engine().prefs().SetInt(SelectionKey(i), m_selectedIds[i]);
}

void PinManager::loadSelection() {
  WarnOfStrayMarks(engine().prefs(), m_selectedIds.size());
  // A style with no stored key reads as 0, so it starts unselected.
  for (size_t i = 0; i < m_selectedIds.size(); ++i) m_selectedIds[i] = engine().prefs().GetInt(SelectionKey(i), 0);
}
