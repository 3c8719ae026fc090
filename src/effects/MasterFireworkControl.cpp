#include "effects/MasterFireworkControl.h"

#include "app/Manager.h"

void MasterFireworkControl::Start() { startFireworks(Manager::Instance().GetCurrentPlayerScore()); }

engine::GameObject* MasterFireworkControl::DisplayFor(int score, bool slowDevice) const {
  if (score <= 99) return (slowDevice ? firework_less_100_fast : firework_less_100).get();
  if (score <= 199) return (slowDevice ? firework_100_200_fast : firework_100_200).get();
  return (slowDevice ? firework_200_300_fast : firework_200_300).get();
}

void MasterFireworkControl::startFireworks(int score) {
  if (engine::GameObject* display = DisplayFor(score, Manager::Instance().IsSlowDevice())) display->SetActive(true);
}
