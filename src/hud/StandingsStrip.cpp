#include "hud/StandingsStrip.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "hud/InGameMenu.h"
#include "scoring/ScoreCalc.h"

namespace {

constexpr int kSeats = 4;
constexpr int kTenthFrame = 9;  // slots after it are the tenth frame's fill balls

engine::Label* LabelAt(engine::GameObject& seat, const std::string& name) {
  engine::Transform* t = seat.transform().Find(name);
  return t ? t->gameObject().GetComponent<engine::Label>() : nullptr;
}

// The same sum the score table shows as the game total: every frame whose score is known.
int RunningTotal(const ScoreCalc::playerClass& player) {
  int total = 0;
  for (int i = 0; i <= kTenthFrame; ++i) {
    const int score = player.Scores[static_cast<std::size_t>(i)].scores;
    if (score != -1) total += score;
  }
  return total;
}

}  // namespace

void StandingsStrip::Start() {
  if (!hud.get()) {
    if (engine::Transform* parent = gameObject().transform().parent())
      hud = engine::Ref<InGameMenu>(parent->gameObject().GetComponent<InGameMenu>());
  }
  seats_.clear();
  engine::GameObject* root = panel.get();
  for (int i = 0; i < kSeats && root; ++i) {
    engine::Transform* t = root->transform().Find("Seat" + std::to_string(i + 1));
    if (!t) break;
    Seat seat;
    seat.object = engine::Ref<engine::GameObject>(&t->gameObject());
    seat.name = engine::Ref<engine::Label>(LabelAt(t->gameObject(), "Name"));
    seat.total = engine::Ref<engine::Label>(LabelAt(t->gameObject(), "Total"));
    if (engine::Transform* m = t->Find("Mark")) seat.mark = engine::Ref<engine::GameObject>(&m->gameObject());
    seats_.push_back(seat);
  }
  LateUpdate();
}

ScoreCalc* StandingsStrip::Calc() const {
  InGameMenu* menu = hud.get();
  return menu ? menu->scoreCalc : nullptr;
}

void StandingsStrip::Layout(int count) {
  seatsInUse_ = count;
  for (int i = 0; i < static_cast<int>(seats_.size()); ++i) {
    engine::GameObject* object = seats_[static_cast<std::size_t>(i)].object.get();
    if (!object) continue;
    object->SetActive(i < count);
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * seatSpacing;
    glm::vec3 p = object->transform().localPosition();
    p.x = engine::UiRoot::PixelsToUnits(x);
    object->transform().SetLocalPosition(p);
  }
}

void StandingsStrip::LateUpdate() {
  engine::GameObject* root = panel.get();
  if (!root) return;
  InGameMenu* menu = hud.get();
  ScoreCalc* calc = Calc();
  const bool multi = calc && calc->GetPlayerMode() != ScoreCalc::SingleMode;
  const std::vector<ScoreCalc::PlayerRef> players = multi ? calc->Seats() : std::vector<ScoreCalc::PlayerRef>{};
  const bool show = multi && players.size() >= 2 && menu && !menu->playViewHidden() && !menu->gameOver();
  if (root->activeSelf() != show) root->SetActive(show);
  if (!show) return;

  const int count = std::min(static_cast<int>(players.size()), static_cast<int>(seats_.size()));
  if (count != seatsInUse_) Layout(count);
  const std::vector<const char*> keys = ScoreCalc::SeatKeys(calc->GetPlayerMode());
  const std::string turn = calc->GetSwitchPlayerName();
  for (int i = 0; i < count; ++i) {
    Seat& seat = seats_[static_cast<std::size_t>(i)];
    const ScoreCalc::playerClass* player = players[static_cast<std::size_t>(i)].get();
    const std::string name = player ? player->playerName : std::string();
    const std::string total = player ? std::to_string(RunningTotal(*player)) : std::string("0");
    if (engine::Label* l = seat.name.get(); l && l->text() != name) l->SetText(name);
    if (engine::Label* l = seat.total.get(); l && l->text() != total) l->SetText(total);
    const bool marked = i < static_cast<int>(keys.size()) && turn == keys[static_cast<std::size_t>(i)];
    if (engine::GameObject* m = seat.mark.get(); m && m->activeSelf() != marked) m->SetActive(marked);
  }
}

bool StandingsStrip::Showing() const {
  engine::GameObject* root = panel.get();
  return root && root->activeInHierarchy();
}

std::string StandingsStrip::SeatName(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(seats_.size())) return {};
  engine::Label* l = seats_[static_cast<std::size_t>(seat)].name.get();
  return l ? l->text() : std::string();
}

std::string StandingsStrip::SeatTotal(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(seats_.size())) return {};
  engine::Label* l = seats_[static_cast<std::size_t>(seat)].total.get();
  return l ? l->text() : std::string();
}

bool StandingsStrip::SeatMarked(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(seats_.size())) return false;
  engine::GameObject* m = seats_[static_cast<std::size_t>(seat)].mark.get();
  return m && m->activeSelf() && seat < seatsInUse_;
}

void RegisterStandingsStrip(engine::ComponentRegistry& r) {
  r.Add<StandingsStrip>("StandingsStrip")
      .TENPIN_FIELD(StandingsStrip, hud)
      .TENPIN_FIELD(StandingsStrip, panel)
      .TENPIN_FIELD(StandingsStrip, seatSpacing);
}
