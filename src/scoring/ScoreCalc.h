#pragma once
// The match roster and the ten-pin score calculator. It holds one record per player, turns the pins
// left standing after each ball into frame scores, decides when a frame and a game are over, picks
// whose turn is next, and keeps the chosen player mode and the four player names. The Manager owns
// the one instance for the life of the application, so mode and names survive scene changes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Manager;

class ScoreCalc {
 public:
  /// Who plays the match. 0 until a mode is first set; a stored value outside 1..5 is kept as is.
  enum PlayerMode : int32_t {
    SingleMode = 1,
    TwoPlayerMode = 2,
    CPUMode = 3,
    ThreePlayerMode = 4,
    FourPlayerMode = 5
  };

  /// One frame slot of a player's sheet.
  struct score_struct {
    int32_t scores = -1;     // the frame's final score with bonus, -1 while not yet known
    bool isStrike = false;   // the first ball felled all ten pins
    bool isSpare = false;    // the second ball felled the rest
    int32_t firstBall = 0;   // pins felled by the first ball (0 for a strike)
    int32_t secondBall = 0;  // pins felled by the second ball
  };

  /// One player's game. Slots 0-9 are frames 1-10; slots 10 and 11 hold the tenth frame's bonus balls.
  class playerClass {
   public:
    std::string playerName;
    std::array<score_struct, 12> Scores{};
    int32_t frameNumber = 0;       // slot of the frame being played; 10 and 11 during bonus balls
    bool isEndGame = false;        // set once, when the player's game is over
    bool isSpare = false;          // the player's last mark was a spare (a strike clears it)
    bool isFirstBall = true;       // the next ball is the first of a frame
    bool needNewFrame = false;     // the frame just thrown is over: reset the pins, the turn may pass
    bool isGutter = false;         // the last ball felled no pin
    int32_t totalScore = 0;        // the game total, written by the score table
    int32_t totalStrike = 0;       // strikes, bonus balls included
    int32_t totalSpare = 0;        // spares, bonus balls included
    int32_t totalGutterBall = 0;   // balls that felled no pin
    int32_t prev_pinLeft = 10;     // pins standing before the next ball
    int32_t pin_fallen = 0;        // cleared with each pin reset; CalResult returns the ball's count
    int32_t totalSplitBalls = 0;   // split balls earned (one per strike) and not yet spent
  };

  /// Whose turn it is.
  struct switchplayerClass {
    std::string currentPlayerName;  // key of the player to throw, e.g. "player_2"
    bool isAllEnd = false;          // cleared by initialize and Reset; IsAllEnd decides the match end
  };

  /// Shared so that a record kept by the controller stays valid after the roster is rebuilt.
  using PlayerRef = std::shared_ptr<playerClass>;

  static constexpr const char* PLAYER_1 = "player_1";
  static constexpr const char* PLAYER_2 = "player_2";
  static constexpr const char* PLAYER_3 = "player_3";
  static constexpr const char* PLAYER_4 = "player_4";
  static constexpr const char* PLAYER_CPU = "player_cpu";

  /// Names "Player 1" ... "Player 4", mode 0, no records built.
  ScoreCalc();

  /// Clears the switcher's end flag.
  void initialize();
  /// Clears the switcher's end flag and gives the turn to player 1; call before SetupPlayer.
  void Reset();
  /// Stores the owner that persists mode and names (non-owning; the Manager outlives this object).
  void SetManager(Manager* m);

  /// Stores the mode, then has the owner persist it.
  void SetPlayerMode(PlayerMode mode);
  /// The stored mode, 0 before the first SetPlayerMode.
  PlayerMode GetPlayerMode() const;

  /// Store a player's name (used at the next SetupPlayer), then have the owner persist all four. A name
  /// that breaks the player-name rule (scoring/PlayerName.h) is refused with a warning.
  void SetPlayer1Name(const std::string& name);
  void SetPlayer2Name(const std::string& name);
  void SetPlayer3Name(const std::string& name);
  void SetPlayer4Name(const std::string& name);
  /// The stored names; the computer is always "CPU".
  std::string GetPlayer1Name() const;
  std::string GetPlayer2Name() const;
  std::string GetPlayer3Name() const;
  std::string GetPlayer4Name() const;
  std::string GetPlayerCPUName() const;

  /// The records; empty until SetupPlayer has built them for a mode that has the player.
  PlayerRef GetPlayer1() const;
  PlayerRef GetPlayer2() const;
  PlayerRef GetPlayer3() const;
  PlayerRef GetPlayer4() const;
  PlayerRef GetPlayerCPU() const;

  /// The keys of the players who sit at the table in `mode`, in turn order: "player_1", then
  /// "player_cpu" in the computer mode or "player_2" ... "player_4"; none for an unknown mode.
  static std::vector<const char*> SeatKeys(PlayerMode mode);
  /// The records of the current mode's players, in turn order. An entry is empty until SetupPlayer
  /// has built it; records left from an earlier mode are not listed.
  std::vector<PlayerRef> Seats() const;

  /// Builds fresh records for the players of the current mode and gives the turn to player 1
  /// (single mode and unknown modes leave the turn as it was).
  void SetupPlayer();

  /// Scores one ball. pinLeft: pins standing after it (0-10, as the pin set counts them). Returns
  /// the pins it felled (never negative) and a strike-run name ("Double", "Turkey", "Excellent") or "".
  /// A ball thrown after the player's game is over changes nothing and returns 0 and "".
  void CalResult(playerClass& player, int pinLeft, int& pin_fallen, std::string& otherStrikeName);
  /// Sum of the slot scores 0..toFrame inclusive; pass only slots whose score is known.
  int SumScores(const playerClass& player, int toFrame) const;

  /// True when every player of the mode has finished; never for an unknown mode.
  bool IsAllEnd() const;
  /// Passes the turn after a finished frame and returns the player who throws next; the tenth frame
  /// is finished with its fill balls, so those follow at once.
  PlayerRef GetNextPlayer();
  /// Name of the player whose turn it is, for the HUD prompt.
  std::string GetPromptPlayer() const;
  /// Key of the player whose turn it is.
  std::string GetSwitchPlayerName() const;
  /// True when player 1 exists and is still in the first frame.
  bool isFirstFrame() const;

  PlayerRef player_cpu;
  PlayerRef player_1;
  PlayerRef player_2;
  PlayerRef player_3;
  PlayerRef player_4;
  std::string player_1_name = "Player 1";
  std::string player_2_name = "Player 2";
  std::string player_3_name = "Player 3";
  std::string player_4_name = "Player 4";
  PlayerMode playerMode = static_cast<PlayerMode>(0);
  Manager* manager = nullptr;
  switchplayerClass playerSwitcher;

 private:
  PlayerRef initPlayer(const std::string& playerName) const;
  /// The record field of a player's key, or none for a key that names no player.
  static PlayerRef ScoreCalc::*RecordField(std::string_view key);
  PlayerRef RecordOf(std::string_view key) const;
  /// The name a seat's record is built with.
  std::string SeatName(std::string_view key) const;
};
