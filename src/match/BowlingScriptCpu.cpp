// The computer opponent of the match controller: how the "CPU" player picks its aim and force.
// Easy throws roughly straight with a random force; Challenging and HardToWin look at the standing
// pins, pick a target from their pattern table and aim at its spot with a small random error.
// HardToWin is the strongest by its aim alone: its sideways error is half the others'.
// The throw itself is the human's launch (throwBall); the computer never steers or splits.

#include <cmath>
#include <string>

#include "app/Manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "match/BowlingScript.h"
#include "match/BowlingSetScript.h"

namespace {

using engine::kPi;
float Rad(float degrees) { return degrees * kPi / 180.0f; }
float Deg(float radians) { return radians * 180.0f / kPi; }

struct PatternRow {
  const char* pattern;
  int hitPin;
};

// Single pins and the simplest spares; both aiming strengths start from these.
constexpr PatternRow kCommonPatterns[] = {
    {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7},
    {"8", 8}, {"9", 9}, {"10", 10}, {"2,7", 4}, {"3,10", 6}, {"4,6", 4},
};

constexpr PatternRow kChallengingPatterns[] = {
    {"6,9,10", 6}, {"1,3,5,6,9,10", 3}, {"4,7,8", 4}, {"1,2,4,5,7,8", 2}, {"1,2,3,4,5,6", 1},
};

// The harder table knows more leaves; some targets are gaps, not pins ("1,3" aims at pin 9's spot,
// which sends the ball between pins 1 and 3).
constexpr PatternRow kHardToWinPatterns[] = {
    {"7,8", 4},
    {"9,10", 6},
    {"3,6", 3},
    {"6,10", 6},
    {"1,3", 9},
    {"1,2", 8},
    {"2,4", 8},
    {"4,7", 4},
    {"2,4,7", 4},
    {"3,6,10", 6},
    {"1,2,4", 2},
    {"1,3,6", 3},
    {"4,7,8", 4},
    {"6,9,10", 6},
    {"2,4,7,8", 4},
    {"3,6,9,10", 6},
    {"4,7,6,10", 4},
    {"3,6,7,10", 6},
    {"2,4,7,10", 4},
    {"2,4,5,7,8", 2},
    {"3,5,6,9,10", 3},
    {"1,2,4,5,7,8", 2},
    {"1,3,5,6,9,10", 3},
    {"1,2,4,5,7,8,9", 2},
    {"1,3,5,6,8,9,10", 3},
    {"1,2,3,4,5,7,8,9", 2},
    {"1,2,3,5,6,8,9,10", 3},
    {"1,2,3,4,5,6,7,8,9", 1},
};

// With the rack on a moving base the ball has to lead it: degrees taken off the aim.
constexpr float kMovingBaseLead = 2.5f;

// The widest sideways error of the aim, lane units at the pins (a pin is 2.024 from its neighbour in
// a row). HardToWin's steadier hand halves it: at a full rack more of its balls find a pocket beside
// the head pin, and on a leave more of them stay on the spot they were sent to.
constexpr float kAimError = 1.0f;
constexpr float kHardToWinAimError = 0.5f;

}  // namespace

int BowlingScript::CPUmatchedPattern::countMatched(const std::array<int, 10>& pins) const {
  // Deliberately a search in the text, as the tables were tuned with it: "10" also holds "1".
  int count = 0;
  for (int n = 1; n <= 10; ++n)
    if (pins[n - 1] == 1 && pattern.find(std::to_string(n)) != std::string::npos) ++count;
  return count;
}

std::vector<BowlingScript::CPUmatchedPattern> BowlingScript::PatternTable(int strength) {
  std::vector<CPUmatchedPattern> table;
  for (const PatternRow& row : kCommonPatterns) table.emplace_back(row.pattern, row.hitPin);
  // Easy builds the harder table too; it never aims, so the table is unused then.
  if (strength == Manager::Challenging) {
    for (const PatternRow& row : kChallengingPatterns) table.emplace_back(row.pattern, row.hitPin);
  } else {
    for (const PatternRow& row : kHardToWinPatterns) table.emplace_back(row.pattern, row.hitPin);
  }
  return table;
}

int BowlingScript::PickTarget(const std::vector<CPUmatchedPattern>& table, const std::array<int, 10>& pins) {
  bool fullRack = true;
  for (int pin : pins) fullRack = fullRack && pin != 0;
  if (fullRack) return 1;
  // The first pattern with the highest count wins: a later equal count does not replace it.
  int target = 1, best = 0;
  for (const CPUmatchedPattern& p : table) {
    int count = p.countMatched(pins);
    if (count > best) {
      best = count;
      target = p.getHitPin();
    }
  }
  return target;
}

float BowlingScript::AimError(int strength) {
  return strength == Manager::HardToWin ? kHardToWinAimError : kAimError;
}

void BowlingScript::initCPUMode() { cpuPattern = PatternTable(manager ? manager->getCPUMode() : Manager::Easy); }

int BowlingScript::getHitPin() {
  int target = PickTarget(cpuPattern, cpu_pins_left);
  engine::Log::Info("Target pin: " + std::to_string(target));
  return target;
}

int BowlingScript::getHitPinChallengingMode() { return getHitPin(); }

int BowlingScript::getHitPinHardToWinMode() { return getHitPin(); }

float BowlingScript::getAngle(int pin) {
  if (!startObject || !bowlingSet) return 90.0f;
  const int strength = manager ? manager->getCPUMode() : Manager::Easy;
  glm::vec3 s = startObject->transform().position();
  glm::vec3 p = bowlingSet->getPinLoc(pin);
  // The computer's sideways error, lane units; one draw for every strength.
  float r = engine().random().Range(-1.0f, 1.0f) * AimError(strength);
  if (p.z == s.z || p.x == s.x + r) return 90.0f;
  float a = Deg(std::atan((p.x - (s.x + r)) / (p.z - s.z)));
  if (isMovingBase) a -= kMovingBaseLead;
  return 90.0f - a;
}

void BowlingScript::CreateCPUForce() {
  int mode = manager ? manager->getCPUMode() : Manager::Easy;
  float aim = 90.0f;
  if (mode == Manager::Easy) {
    aim = static_cast<float>(static_cast<int>(engine().random().Range(cpuMinAngle, cpuMaxAngle)));
  } else {
    // Each ball reads the rack afresh: the second ball aims at what the first one left.
    if (bowlingSet) bowlingSet->GetPinsExist(cpu_pins_left.data());
    aim = getAngle(mode == Manager::Challenging ? getHitPinChallengingMode() : getHitPinHardToWinMode());
  }
  // Not clamped to the human's swipe limits: the computer may aim wider.
  angle = aim;
  vectorForce = glm::vec3(std::cos(Rad(180.0f - angle)), ySign * std::sin(Rad(vertAngle)), -std::cos(Rad(vertAngle)));
  totalForce = static_cast<float>(engine().random().Range(cpuMinForce, cpuMaxForce));
}
