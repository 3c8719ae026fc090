#include "hud/ScoreTableScript.h"

#include <array>

#include "app/Manager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "hud/FramePromptScript.h"
#include "hud/PintCountScript.h"
#include "hud/StrikeNamesScript.h"
#include "hud/StrikeSpareScript.h"
#include "scoring/ScoreCalc.h"
#include "scoring/ScoreTableFill.h"

namespace {

using LabelField = engine::Ref<engine::Label> ScoreTableScript::*;

struct Cell {
  const char* name;
  LabelField field;
};

// Every cell of the table, in table order: the ball boxes, the running totals, the game total.
constexpr std::array<Cell, 32> kCells{{
    {"cell_1_1", &ScoreTableScript::cell_1_1},   {"cell_1_2", &ScoreTableScript::cell_1_2},
    {"cell_2_1", &ScoreTableScript::cell_2_1},   {"cell_2_2", &ScoreTableScript::cell_2_2},
    {"cell_3_1", &ScoreTableScript::cell_3_1},   {"cell_3_2", &ScoreTableScript::cell_3_2},
    {"cell_4_1", &ScoreTableScript::cell_4_1},   {"cell_4_2", &ScoreTableScript::cell_4_2},
    {"cell_5_1", &ScoreTableScript::cell_5_1},   {"cell_5_2", &ScoreTableScript::cell_5_2},
    {"cell_6_1", &ScoreTableScript::cell_6_1},   {"cell_6_2", &ScoreTableScript::cell_6_2},
    {"cell_7_1", &ScoreTableScript::cell_7_1},   {"cell_7_2", &ScoreTableScript::cell_7_2},
    {"cell_8_1", &ScoreTableScript::cell_8_1},   {"cell_8_2", &ScoreTableScript::cell_8_2},
    {"cell_9_1", &ScoreTableScript::cell_9_1},   {"cell_9_2", &ScoreTableScript::cell_9_2},
    {"cell_10_1", &ScoreTableScript::cell_10_1}, {"cell_10_2", &ScoreTableScript::cell_10_2},
    {"cell_10_3", &ScoreTableScript::cell_10_3}, {"total_1", &ScoreTableScript::total_1},
    {"total_2", &ScoreTableScript::total_2},     {"total_3", &ScoreTableScript::total_3},
    {"total_4", &ScoreTableScript::total_4},     {"total_5", &ScoreTableScript::total_5},
    {"total_6", &ScoreTableScript::total_6},     {"total_7", &ScoreTableScript::total_7},
    {"total_8", &ScoreTableScript::total_8},     {"total_9", &ScoreTableScript::total_9},
    {"total_10", &ScoreTableScript::total_10},   {"total_all", &ScoreTableScript::total_all},
}};

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void ScoreTableScript::Awake() {
  manager = &Manager::Instance();
  scoreCalc = &manager->GetScoreCalc();
}

void ScoreTableScript::Start() {
  SetPlayerMode();
  ClearAllCells();
}

void ScoreTableScript::SetPlayerMode() {
  for (auto* decoration : {&singleMode, &twoPlayerMode, &threePlayerMode, &fourPlayerMode, &vsCPUMode})
    SetActive(*decoration, false);
  if (!scoreCalc) return;
  switch (scoreCalc->GetPlayerMode()) {
    case ScoreCalc::SingleMode: SetActive(singleMode, true); break;
    case ScoreCalc::CPUMode: SetActive(vsCPUMode, true); break;
    case ScoreCalc::TwoPlayerMode: SetActive(twoPlayerMode, true); break;
    case ScoreCalc::ThreePlayerMode: SetActive(threePlayerMode, true); break;
    case ScoreCalc::FourPlayerMode: SetActive(fourPlayerMode, true); break;
    default: break;  // a stored mode from nowhere: no badge rather than a wrong one
  }
}

void ScoreTableScript::ClearAllCells() {
  for (const Cell& cell : kCells)
    if (engine::Label* l = (this->*cell.field).get()) l->SetText(kBlankCell);
}

engine::Label* ScoreTableScript::CellLabel(const std::string& name) const {
  for (const Cell& cell : kCells)
    if (name == cell.name) return (this->*cell.field).get();
  return nullptr;
}

void ScoreTableScript::SetCellValue(const std::string& name, const std::string& str) {
  if (engine::Label* l = CellLabel(name)) l->SetText(str);
}

void ScoreTableScript::setPlayerName(const std::string& name) {
  if (engine::Label* l = player.get()) l->SetText(name);
}

void RegisterBannerComponents(engine::ComponentRegistry& r) {
  auto table = r.Add<ScoreTableScript>("ScoreTableScript");
  table.TENPIN_FIELD(ScoreTableScript, singleMode)
      .TENPIN_FIELD(ScoreTableScript, twoPlayerMode)
      .TENPIN_FIELD(ScoreTableScript, threePlayerMode)
      .TENPIN_FIELD(ScoreTableScript, fourPlayerMode)
      .TENPIN_FIELD(ScoreTableScript, vsCPUMode);
  for (const Cell& cell : kCells) table.Field(cell.name, cell.field);
  table.TENPIN_FIELD(ScoreTableScript, player)
      .TENPIN_OP(ScoreTableScript, SetPlayerMode)
      .TENPIN_OP(ScoreTableScript, ClearAllCells);

  // The banners. The shared pop-up fields live in PopUp; naming them through each class (with the
  // field type spelled out) lets the registry cast to the class it creates.
  r.Add<StrikeSpareScript>("StrikeSpareScript")
      .TENPIN_FIELD(StrikeSpareScript, graphic)
      .TENPIN_FIELD(StrikeSpareScript, effect)
      .Field<float>("scaleToTime", &StrikeSpareScript::scaleToTime)
      .Field<float>("delayTime", &StrikeSpareScript::delayTime)
      .TENPIN_FIELD(StrikeSpareScript, effectTime)
      .Field<glm::vec3>("scaleToSize", &StrikeSpareScript::scaleToSize)
      .Field<glm::vec3>("scaleDownSize", &StrikeSpareScript::scaleDownSize)
      .TENPIN_OP(StrikeSpareScript, OnShow)
      .TENPIN_OP(StrikeSpareScript, Show)
      .TENPIN_OP(StrikeSpareScript, startEffect)
      .TENPIN_OP(StrikeSpareScript, endEffect)
      .TENPIN_OP(StrikeSpareScript, scaleUpToFunc)
      .TENPIN_OP(StrikeSpareScript, scaleDownToFunc);

  r.Add<StrikeNamesScript>("StrikeNamesScript")
      .TENPIN_FIELD(StrikeNamesScript, countGroup)
      .Field<float>("scaleToTime", &StrikeNamesScript::scaleToTime)
      .Field<float>("delayTime", &StrikeNamesScript::delayTime)
      .Field<glm::vec3>("scaleToSize", &StrikeNamesScript::scaleToSize)
      .Field<glm::vec3>("scaleDownSize", &StrikeNamesScript::scaleDownSize)
      .TENPIN_OP(StrikeNamesScript, OnStrikeNames)
      .TENPIN_OP(StrikeNamesScript, scaleUpToFunc)
      .TENPIN_OP(StrikeNamesScript, scaleDownToFunc);

  r.Add<PintCountScript>("PintCountScript")
      .TENPIN_FIELD(PintCountScript, countGroup)
      .TENPIN_FIELD(PintCountScript, effect)
      .Field<float>("scaleToTime", &PintCountScript::scaleToTime)
      .Field<float>("delayTime", &PintCountScript::delayTime)
      .Field<glm::vec3>("scaleToSize", &PintCountScript::scaleToSize)
      .Field<glm::vec3>("scaleDownSize", &PintCountScript::scaleDownSize)
      .TENPIN_OP(PintCountScript, OnShow)
      .TENPIN_OP(PintCountScript, scaleUpToFunc)
      .TENPIN_OP(PintCountScript, scaleDownToFunc);

  r.Add<FramePromptScript>("FramePromptScript")
      .TENPIN_FIELD(FramePromptScript, frameGroup)
      .TENPIN_FIELD(FramePromptScript, effect)
      .Field<float>("scaleToTime", &FramePromptScript::scaleToTime)
      .Field<float>("delayTime", &FramePromptScript::delayTime)
      .Field<glm::vec3>("scaleToSize", &FramePromptScript::scaleToSize)
      .Field<glm::vec3>("scaleDownSize", &FramePromptScript::scaleDownSize)
      .TENPIN_FIELD(FramePromptScript, m_scoreLabel)
      .TENPIN_FIELD(FramePromptScript, m_frameLabel)
      .TENPIN_OP(FramePromptScript, scaleUpToFunc)
      .TENPIN_OP(FramePromptScript, scaleDownToFunc);
}
