#include "scoring/ScoreCalc.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/Manager.h"
#include "engine/core/Log.h"
#include "scoring/PlayerName.h"

namespace {

constexpr const char* kCpuName = "CPU";
constexpr int kPins = 10;
constexpr int kTenthFrame = 9;   // slot of the tenth frame
constexpr int kFirstBonus = 10;  // slot of the tenth frame's first bonus ball
constexpr int kLastBonus = 11;   // slot of the ball after two bonus strikes
constexpr int kSlots = static_cast<int>(std::tuple_size_v<decltype(ScoreCalc::playerClass::Scores)>);

// Slot tests look back up to three frames; before the first frame there is nothing to find.
bool StrikeAt(const ScoreCalc::playerClass& p, int k) {
  return k >= 0 && k < kSlots && p.Scores[static_cast<std::size_t>(k)].isStrike;
}

bool SpareAt(const ScoreCalc::playerClass& p, int k) {
  return k >= 0 && k < kSlots && p.Scores[static_cast<std::size_t>(k)].isSpare;
}

bool Ended(const ScoreCalc::PlayerRef& p) { return p && p->isEndGame; }

// The pins go back up for the next frame or bonus ball.
void FrameEnd(ScoreCalc::playerClass& p) {
  p.prev_pinLeft = kPins;
  p.pin_fallen = 0;
}

// A name that breaks the rule is refused whole: the player keeps the name they had.
bool NameAccepted(int player, const std::string& name) {
  PlayerNameCheck check = CheckPlayerName(name);
  if (check.problem == PlayerNameCheck::None) return true;
  engine::Log::Warning("ScoreCalc: the new name of player " + std::to_string(player) + " (Player" +
                       std::to_string(player) + "Name) " + PlayerNameProblemText(check.problem) +
                       "; the old name stays");
  return false;
}

}  // namespace

ScoreCalc::ScoreCalc() = default;

void ScoreCalc::initialize() { playerSwitcher.isAllEnd = false; }

void ScoreCalc::Reset() {
  playerSwitcher.isAllEnd = false;
  playerSwitcher.currentPlayerName = PLAYER_1;
}

void ScoreCalc::SetManager(Manager* m) { manager = m; }

void ScoreCalc::SetPlayerMode(PlayerMode mode) {
  playerMode = mode;
  if (manager) manager->SavePlayerMode();
}

ScoreCalc::PlayerMode ScoreCalc::GetPlayerMode() const { return playerMode; }

void ScoreCalc::SetPlayer1Name(const std::string& name) {
  if (!NameAccepted(1, name)) return;
  player_1_name = name;
  if (manager) manager->SavePlayerNames();
}

void ScoreCalc::SetPlayer2Name(const std::string& name) {
  if (!NameAccepted(2, name)) return;
  player_2_name = name;
  if (manager) manager->SavePlayerNames();
}

void ScoreCalc::SetPlayer3Name(const std::string& name) {
  if (!NameAccepted(3, name)) return;
  player_3_name = name;
  if (manager) manager->SavePlayerNames();
}

void ScoreCalc::SetPlayer4Name(const std::string& name) {
  if (!NameAccepted(4, name)) return;
  player_4_name = name;
  if (manager) manager->SavePlayerNames();
}

std::string ScoreCalc::GetPlayer1Name() const { return player_1_name; }
std::string ScoreCalc::GetPlayer2Name() const { return player_2_name; }
std::string ScoreCalc::GetPlayer3Name() const { return player_3_name; }
std::string ScoreCalc::GetPlayer4Name() const { return player_4_name; }
std::string ScoreCalc::GetPlayerCPUName() const { return kCpuName; }

ScoreCalc::PlayerRef ScoreCalc::GetPlayer1() const { return player_1; }
ScoreCalc::PlayerRef ScoreCalc::GetPlayer2() const { return player_2; }
ScoreCalc::PlayerRef ScoreCalc::GetPlayer3() const { return player_3; }
ScoreCalc::PlayerRef ScoreCalc::GetPlayer4() const { return player_4; }
ScoreCalc::PlayerRef ScoreCalc::GetPlayerCPU() const { return player_cpu; }

ScoreCalc::PlayerRef ScoreCalc::initPlayer(const std::string& playerName) const {
  auto p = std::make_shared<playerClass>();
  p->playerName = playerName;
  return p;
}

std::vector<const char*> ScoreCalc::SeatKeys(PlayerMode mode) {
  switch (mode) {
    case SingleMode: return {PLAYER_1};
    case TwoPlayerMode: return {PLAYER_1, PLAYER_2};
    case CPUMode: return {PLAYER_1, PLAYER_CPU};
    case ThreePlayerMode: return {PLAYER_1, PLAYER_2, PLAYER_3};
    case FourPlayerMode: return {PLAYER_1, PLAYER_2, PLAYER_3, PLAYER_4};
    default: return {};
  }
}

std::vector<ScoreCalc::PlayerRef> ScoreCalc::Seats() const {
  std::vector<PlayerRef> seats;
  for (const char* key : SeatKeys(playerMode)) seats.push_back(RecordOf(key));
  return seats;
}

ScoreCalc::PlayerRef ScoreCalc::*ScoreCalc::RecordField(std::string_view key) {
  if (key == PLAYER_1) return &ScoreCalc::player_1;
  if (key == PLAYER_2) return &ScoreCalc::player_2;
  if (key == PLAYER_3) return &ScoreCalc::player_3;
  if (key == PLAYER_4) return &ScoreCalc::player_4;
  if (key == PLAYER_CPU) return &ScoreCalc::player_cpu;
  return nullptr;
}

ScoreCalc::PlayerRef ScoreCalc::RecordOf(std::string_view key) const {
  PlayerRef ScoreCalc::*field = RecordField(key);
  return field ? this->*field : nullptr;
}

std::string ScoreCalc::SeatName(std::string_view key) const {
  if (key == PLAYER_2) return player_2_name;
  if (key == PLAYER_3) return player_3_name;
  if (key == PLAYER_4) return player_4_name;
  if (key == PLAYER_CPU) return kCpuName;
  return player_1_name;
}

void ScoreCalc::SetupPlayer() {
  // Records of players outside the mode are left alone; Seats() does not list them.
  const std::vector<const char*> keys = SeatKeys(playerMode);
  for (const char* key : keys) this->*RecordField(key) = initPlayer(SeatName(key));
  // Alone at the table there is no turn to hand round.
  if (keys.size() > 1) playerSwitcher.currentPlayerName = PLAYER_1;
}

void ScoreCalc::CalResult(playerClass& player, int pinLeft, int& pin_fallen, std::string& otherStrikeName) {
  otherStrikeName.clear();
  pin_fallen = 0;
  const int f = player.frameNumber;
  // A ball after the game is over must not rewrite the finished sheet (an open tenth frame would
  // otherwise be scored again), and a slot outside the sheet cannot be written at all.
  if (player.isEndGame || f < 0 || f >= kSlots) return;

  // The pin set cannot report fewer than none or more than a full rack standing.
  pinLeft = std::clamp(pinLeft, 0, kPins);
  auto& S = player.Scores;
  auto slot = [&S](int k) -> score_struct& { return S[static_cast<std::size_t>(k)]; };

  player.isGutter = false;
  int p = player.prev_pinLeft;
  if (p != 0 && pinLeft == p) {
    ++player.totalGutterBall;
    engine::Log::Info("GutterBall " + std::to_string(player.totalGutterBall));
    player.isGutter = true;
    p = 0;
  }
  pin_fallen = std::max(0, p - pinLeft);
  player.prev_pinLeft = pinLeft;

  if (player.isFirstBall && pinLeft == 0) {
    // Strike.
    slot(f).isStrike = true;
    ++player.totalStrike;
    ++player.totalSplitBalls;
    player.isFirstBall = true;

    if (StrikeAt(player, f - 1)) otherStrikeName = "Double";
    if (StrikeAt(player, f - 1) && StrikeAt(player, f - 2)) otherStrikeName = "Turkey";
    if (StrikeAt(player, f - 1) && StrikeAt(player, f - 2) && StrikeAt(player, f - 3)) otherStrikeName = "Excellent";

    if (SpareAt(player, f - 1)) {
      slot(f - 1).scores = 20;
      if (f == kFirstBonus) player.isEndGame = true;
    }
    if (StrikeAt(player, f - 2) && StrikeAt(player, f - 1)) {
      slot(f - 2).scores = 30;
      if (f == kLastBonus) {
        player.isEndGame = true;
        player.needNewFrame = true;
      }
    }

    player.isSpare = false;
    if (player.isEndGame) {
      if (player.needNewFrame) FrameEnd(player);
    } else {
      player.needNewFrame = true;
      player.frameNumber = f + 1;
      FrameEnd(player);
    }
    return;
  }

  if (player.isFirstBall) {
    // First ball that leaves pins: the player throws again at what stands.
    slot(f).firstBall = kPins - pinLeft;
    player.isFirstBall = false;

    if (SpareAt(player, f - 1)) {
      slot(f - 1).scores = slot(f).firstBall + 10;
      if (f == kFirstBonus) player.isEndGame = true;
    }
    if (StrikeAt(player, f - 2) && StrikeAt(player, f - 1)) {
      slot(f - 2).scores = slot(f).firstBall + 20;
      if (f == kLastBonus) player.isEndGame = true;
    }

    if (player.isEndGame) {
      player.needNewFrame = true;
      FrameEnd(player);
    } else {
      player.needNewFrame = false;
    }
    return;
  }

  // Second ball.
  player.isFirstBall = true;
  if (pinLeft > 0) {
    // More pins standing than before the ball felled none; its count never goes below zero.
    slot(f).secondBall = std::max(0, kPins - pinLeft - slot(f).firstBall);
    slot(f).scores = slot(f).firstBall + slot(f).secondBall;
    if (f == 0) {
      player.frameNumber = 1;
    } else {
      if (StrikeAt(player, f - 1)) slot(f - 1).scores = slot(f).scores + 10;
      if (f == kFirstBonus && StrikeAt(player, kTenthFrame)) {
        player.isEndGame = true;
      } else if (f == kTenthFrame) {
        // Open tenth frame: the score table shows both balls of slot 9.
        player.isEndGame = true;
        player.isFirstBall = false;
      } else {
        player.frameNumber = f + 1;
      }
    }
  } else {
    slot(f).isSpare = true;
    ++player.totalSpare;
    slot(f).secondBall = kPins - slot(f).firstBall;
    if (StrikeAt(player, f - 1)) slot(f - 1).scores = 20;
    player.isSpare = true;
    if (f == kFirstBonus) {
      player.isEndGame = true;
    } else {
      player.frameNumber = f + 1;
    }
  }
  player.needNewFrame = true;
  FrameEnd(player);
}

int ScoreCalc::SumScores(const playerClass& player, int toFrame) const {
  int sum = 0;
  const int last = std::min(toFrame, kSlots - 1);
  for (int k = 0; k <= last; ++k) sum += player.Scores[static_cast<std::size_t>(k)].scores;
  return sum;
}

bool ScoreCalc::IsAllEnd() const {
  const std::vector<PlayerRef> seats = Seats();
  // An unknown mode has nobody at the table, and its match never ends.
  return !seats.empty() && std::all_of(seats.begin(), seats.end(), Ended);
}

ScoreCalc::PlayerRef ScoreCalc::GetNextPlayer() {
  const std::vector<const char*> keys = SeatKeys(playerMode);
  if (keys.size() < 2) return player_1;
  const std::size_t count = keys.size();

  const std::string& current = playerSwitcher.currentPlayerName;
  std::size_t at = count;
  for (std::size_t i = 0; i < count; ++i)
    if (current == keys[i]) at = i;
  if (at == count) return player_1;
  const PlayerRef self = RecordOf(keys[at]);
  // Mid-frame (and right after SetupPlayer) the turn stays where it is.
  if (!self || !self->needNewFrame) return player_1;
  // A bowler completes the tenth frame before the turn passes: the fill balls follow at once.
  if (!self->isEndGame && self->frameNumber > kTenthFrame) return self;

  // With two seats the player keeps the turn when the other has finished; with more seats the turn
  // goes round the others.
  std::array<std::size_t, 3> candidates{};
  std::size_t n = 0;
  if (count == 2) {
    candidates[n++] = (at + 1) % count;
    candidates[n++] = at;
  } else {
    for (std::size_t step = 1; step < count; ++step) candidates[n++] = (at + step) % count;
  }

  std::size_t chosen = candidates[n - 1];
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const PlayerRef candidate = RecordOf(keys[candidates[i]]);
    if (candidate && !Ended(candidate)) {
      chosen = candidates[i];
      break;
    }
  }
  // The last candidate is taken without a test, which with three or four players can be someone
  // who has already finished while the current player has not.
  PlayerRef next = RecordOf(keys[chosen]);
  if (chosen == candidates[n - 1] && Ended(next) && !Ended(self)) {
    chosen = at;
    next = self;
  }

  if (!next) return player_1;
  playerSwitcher.currentPlayerName = keys[chosen];
  return next;
}

std::string ScoreCalc::GetPromptPlayer() const {
  const std::string& current = playerSwitcher.currentPlayerName;
  auto nameOf = [this](const PlayerRef& p) {
    if (p) return p->playerName;
    return player_1 ? player_1->playerName : std::string();
  };
  if (playerMode == SingleMode) return nameOf(player_1);
  for (const char* key : SeatKeys(playerMode))
    if (current == key) return nameOf(RecordOf(key));
  return nameOf(player_1);
}

std::string ScoreCalc::GetSwitchPlayerName() const { return playerSwitcher.currentPlayerName; }

bool ScoreCalc::isFirstFrame() const { return player_1 && player_1->frameNumber == 0; }
