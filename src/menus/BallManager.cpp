/*
 * Builds the ball styles from the scene's `effects` objects and keeps one mark per style.
 * `effects`, `m_balls` and `m_selectedIds` share one index, so an entry has to stay at its place
 * in all three. Awake fills the list, loads the marks from the preference store and hands them to
 * the Manager; getStartBallIdx and reloadSelection later pull them back from there. getNexBallIdx
 * steps through the marks from `m_curBallIdx`, and setBallDiskOpt puts a style on a model. Marks
 * pulled from the Manager reach the preference store only through saveSelection.
 */
#include "menus/BallManager.h"

#include <algorithm>
#include <utility>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "menus/BallDiskMaterialsScript.h"

namespace {

std::string SelectionKey(size_t idx) { return "BallSelection_" + std::to_string(idx); }

// Entry 0 of the model's renderer becomes `material`; the rest of its list stays.
void ReplaceFirstMaterial(engine::Engine& engine, engine::GameObject* model, const std::string& material) {
  if (!model || material.empty()) return;  // no material named: the model keeps its own look
  auto* renderer = model->GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  // The list is copied, changed and set as a whole, so entries after the first survive the swap.
  std::vector<engine::MaterialRef> list = renderer->sharedMaterials();
  engine::MaterialRef m = engine.materials().Get(material);
  if (list.empty())
    list.push_back(std::move(m));
  else
    list[0] = std::move(m);
  renderer->SetSharedMaterials(std::move(list));
}

// The catalogue screens draw on the UI layer: the whole effect goes there, not only its root.
void SetLayerOfTree(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.transform().children()) SetLayerOfTree(child->gameObject(), layer);
}


// Marks stored for styles this catalogue does not have (a catalogue that shrank, an edited file)
// count for nothing; they are said once at load so a lost choice can be traced.
void WarnOfStrayMarks(const engine::PreferenceStore& prefs, size_t count) {
  const std::string prefix = "BallSelection_";
  for (const std::string& key : prefs.Keys()) {
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = key.substr(prefix.size());
    // At most nine digits are accepted, so the stoul below cannot overflow: 999999999 still fits
    // in 32 bits.
    const bool number = !digits.empty() && digits.size() < 10 &&
                        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // With 8 styles, "BallSelection_7" passes silently, while "BallSelection_8" and
    // "BallSelection_x" are both reported.
    if (number && std::stoul(digits) < count) continue;
    engine::Log::Warning("BallManager: the stored mark '" + key + "' names no ball style of this catalogue (" +
                         std::to_string(count) + " styles): ignored");
  }
}

}  // namespace

BallOption::BallOption(std::string o, std::string i, engine::TemplateRef e, std::string n)
    : matBallOutsideRing(std::move(o)), matInsideRing(std::move(i)), effect(std::move(e)), name(std::move(n)),
      is_ball(matInsideRing.empty()) {}

void BallManager::Awake() {
  manager = &Manager::Instance();
  m_balls.clear();
  for (size_t i = 0; i < effects.size(); ++i) {
    std::string name = i < names.size() ? names[i] : std::string(" ");
    engine::GameObject* entry = effects[i].get();
    const BallDiskMaterialsScript* style = entry ? entry->GetComponent<BallDiskMaterialsScript>() : nullptr;
    // A style without its script still gets an entry with no materials and no effect. Skipping it
    // would shift every later style away from its name and its mark.
    if (!style) {
      engine::Log::Warning("BallManager: style " + std::to_string(i) + " has no BallDiskMaterialsScript");
      m_balls.emplace_back("", "", engine::TemplateRef(), std::move(name));
      continue;
    }
    m_balls.emplace_back(style->matBallOutsideRing, style->matInsideRing, style->effect, std::move(name));
  }
  // The marks must have their final size before loadSelection runs, because it loops over that
  // size.
  m_selectedIds.assign(effects.size(), 0);
  m_curBallIdx = 0;
  loadSelection();
  manager->saveBallSelection(m_selectedIds);
}

void BallManager::Start() { engine::Log::Info("BallManger.Start"); }

const BallOption& BallManager::getBallOptAtIdx(int idx) const {
  // The result is a reference, so the fallback is static and outlives the call.
  static const BallOption none;
  return idx >= 0 && idx < static_cast<int>(m_balls.size()) ? m_balls[idx] : (m_balls.empty() ? none : m_balls[0]);
}

int BallManager::getStartBallIdx() {
  if (manager) manager->getBallSelection(m_selectedIds);
  // Only the value 1 counts as a mark. Marks {0, 1, 0, 1} give index 1; with none, `end()` is
  // turned into 0.
  auto first = std::find(m_selectedIds.begin(), m_selectedIds.end(), 1);
  m_curBallIdx = first == m_selectedIds.end() ? 0 : static_cast<int>(first - m_selectedIds.begin());
  return m_curBallIdx;
}

int BallManager::getNexBallIdx() {
  const int n = static_cast<int>(m_selectedIds.size());
  if (n == 0) return m_curBallIdx = 0;
  auto advance = [this, n] { m_curBallIdx = (m_curBallIdx + 1 >= n || m_curBallIdx < 0) ? 0 : m_curBallIdx + 1; };
  // The first step comes before any test, so the style in use returns only after a full round.
  // With marks {0, 1, 0, 1} and index 1, the search passes 2 and stops at 3; the next call wraps
  // through 0 to 1.
  advance();
  // Up to n + 1 further steps: with no style marked the search ends two past where it began.
  for (int steps = 0; m_selectedIds[static_cast<size_t>(m_curBallIdx)] != 1 && steps < n + 1; ++steps) advance();
  return m_curBallIdx;
}

void BallManager::setBallDiskOpt(engine::GameObject* ballOutsideRing, engine::GameObject* insideRing, int idx,
                                 bool display) {
  if (m_balls.empty()) return;
  const BallOption& opt = m_balls[idx >= 0 && idx < count() ? static_cast<size_t>(idx) : 0];
  ReplaceFirstMaterial(engine(), ballOutsideRing, opt.matBallOutsideRing);
  if (opt.effect && ballOutsideRing) {
    if (engine::GameObject* copy = engine().Instantiate(opt.effect, glm::vec3(0.0f, 0.0f, -0.2f), glm::quat(1, 0, 0, 0))) {
      copy->SetActive(true);
      copy->transform().SetParent(&ballOutsideRing->transform());
      // Set after parenting, so the effect sits at the ring's origin whatever position it was
      // created at.
      copy->transform().SetLocalPosition(glm::vec3(0.0f));
      // On a catalogue screen the effect is also scaled down: 0.7 for a disk, recognised by its
      // inside ring, and 0.5 for a ball.
      if (display) {
        SetLayerOfTree(*copy, 5);
        copy->transform().SetLocalScale(glm::vec3(insideRing ? 0.7f : 0.5f));
      }
    }
  }
  if (insideRing) ReplaceFirstMaterial(engine(), insideRing, opt.matInsideRing);
}

void BallManager::reloadSelection() {
  if (manager) manager->getBallSelection(m_selectedIds);
}

void BallManager::saveSelection() {
  // Zeros are written too. A stored zero counts as a stored key, so loadSelection does not mark
  // style 0 again after the player has cleared every mark.
  for (size_t i = 0; i < m_selectedIds.size(); ++i) engine().prefs().SetInt(SelectionKey(i), m_selectedIds[i]);
}

void BallManager::loadSelection() {
  WarnOfStrayMarks(engine().prefs(), m_selectedIds.size());
  bool anyStored = false;
  for (size_t i = 0; i < m_selectedIds.size(); ++i) {
    const std::string key = SelectionKey(i);
    if (engine().prefs().HasKey(key)) {
      m_selectedIds[i] = engine().prefs().GetInt(key);
      anyStored = true;
    } else {
      m_selectedIds[i] = 0;
    }
  }
  if (!anyStored && !m_selectedIds.empty()) m_selectedIds[0] = 1;
}

void BallManager::getMarkedSelected(std::vector<int>& ids) const {
  // The caller's list grows when it is too short but is never cut: with 3 marks and 5 entries, the
  // last two keep their values.
  if (ids.size() < m_selectedIds.size()) ids.resize(m_selectedIds.size());
  std::fill(ids.begin(), ids.begin() + std::min(ids.size(), static_cast<size_t>(count())), 0);
  std::copy(m_selectedIds.begin(), m_selectedIds.end(), ids.begin());
}
