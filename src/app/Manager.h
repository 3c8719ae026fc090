#pragma once
// The game's global state: the player's settings (control mode, destination camera, computer
// strength, music and sound switches), the score calculator with the player mode and names, the
// best score of each location, the mirrors of the ball and pin style marks, and device-class flags.
// Every setting is written to the preference store the moment it changes (the changes of one frame
// together, at its end); nothing waits for quit.
//
// It is created at its first access and lives for the whole run, across scene loads.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Constants.h"
#include "app/SingletonPerfect.h"
#include "scoring/ScoreCalc.h"

#ifndef TENPIN_AMAZON
#define TENPIN_AMAZON 0
#endif

class Manager : public SingletonPerfect<Manager> {
 public:
  enum CPUMode : int { Easy = 1, Challenging = 2, HardToWin = 3 };
  enum DestCameraMode : int { Follow = 1, Static = 2 };

  static Manager& Instance() { return *mInstance(); }
  static void SetInstance(Manager* m) { setInstance(m); }

  Manager();
  ~Manager() override;
  void Awake() override;

  // Fields, in the order the game's documents give them.
  CPUMode cpuMode = Easy;
  bool isHighGraphic = true;
  bool isHighResolution = false;  ///< set true at creation
  bool allowedSwipe = true;
  bool allowedTilt = false;
  bool quickCount = false;  ///< count the pins as soon as they are at rest, without a tap
  bool antiAliasing = true;  ///< smooth the outlines of what moves in the world ("AntiAliasing": 1 on, 0 off)
  bool soundOn = true;
  bool musicOn = true;
  // Best single-player score per location.
  int bowling_beach_highest_score = 0;
  int bowling_sky_island_highest_score = 0;
  int bowling_scific_highest_score = 0;
  int bowling_desert_highest_score = 0;
  int bowling_space_challenge_highest_score = 0;
  int bowling_space_highest_score = 0;
  int bowling_undersea_highest_score = 0;
  int bowling_dome_highest_score = 0;
  int bowling_camping_highest_score = 0;
  int bowling_garden_highest_score = 0;
  int currentPlayerScore = 0;
  std::optional<std::vector<int>> m_selectedPinIds;   ///< 1 = selected, per pin style; none until first use
  std::optional<std::vector<int>> m_selectedBallIds;  ///< 1 = selected, per ball style
  DestCameraMode destCameraMode = Follow;
  std::unique_ptr<ScoreCalc> scoreCalc;
  bool m_isAmazon = TENPIN_AMAZON;  ///< build flag: the alternative app store (CMake TENPIN_AMAZON)
  bool isTestingOnly = false;   ///< build flag: developer test mode

  ScoreCalc& GetScoreCalc() { return *scoreCalc; }

  // Settings.
  int getCPUMode() const { return cpuMode; }
  void setCPUMode(int mode);
  int GetDestCameraMode() const { return destCameraMode; }
  void SetDestCameraMode(int mode);
  bool isAllowedSwipe() const { return allowedSwipe; }
  void SetAllowedSwipe(bool flg);
  bool isAllowedTilt() const { return allowedTilt; }
  void SetAllowedTilt(bool flg);
  bool IsQuickCount() const { return quickCount; }
  void SetQuickCount(bool flg);
  bool IsAntiAliasing() const { return antiAliasing; }
  /// Stores the switch and hands it to the renderer at once.
  void SetAntiAliasing(bool flg);
  /// Hands the switch to the renderer (it applies from the next frame).
  void ApplyAntiAliasing();

  // Persistence.
  void LoadData();
  void SaveData();
  void SaveCPUMode();
  void LoadCPUMode();
  void SaveDestCameraMode();
  void LoadDestCameraMode();
  void SaveAllowSwipe();
  void LoadAllowSwipe();
  void SaveAllowTilt();
  void LoadAllowTilt();
  void SaveQuickCount();
  void LoadQuickCount();
  void SaveAntiAliasing();
  void LoadAntiAliasing();
  void SavePlayerMode();
  void LoadPlayerMode();
  void SavePlayerNames();
  void LoadPlayerNames();

  // The swipe hint of a player's first game: stored once the player has thrown with it showing.
  bool SwipeHintShown();
  void SetSwipeHintShown();

  // Style mark mirrors (memory only; the catalogues persist the marks).
  bool isSelectedBall(int idx);
  bool isSelectedPin(int idx);
  void setSelectedBall(int idx, int val);
  void setSelectedPin(int idx, int val);
  void setDefaultBall();
  void setDefaultPin();
  void saveBallSelection(const std::vector<int>& ids);
  void savePinSelection(const std::vector<int>& ids);
  void getBallSelection(std::vector<int>& ids);
  void getPinSelection(std::vector<int>& ids);
  void printSelectedPin();

  void SetCurrentPlayerScore(int score) { currentPlayerScore = score; }
  int GetCurrentPlayerScore() const { return currentPlayerScore; }

  /// At most 512 MB of memory or fewer than 2 processors; read afresh on every call.
  bool IsSlowDevice() const;
  bool IsHighGraphic() const { return isHighGraphic; }
  bool IsHighResolution() const { return isHighResolution; }
  bool isAmazon() const { return m_isAmazon; }
  bool IsTestingOnly() const { return isTestingOnly; }

  void FaceBookPost(const std::string& msg, const std::string& image);
  void TwitterPost(const std::string& msg, const std::string& image);
  /// Shares this game's page in the default store, with the localised "CHECK OUT THIS GREAT GAME".
  void MediaPost();
  /// The address of `page` in the alternative store (`amazon`) or the default one: the page's
  /// preference key when it holds an address, else the built-in one.
  std::string StorePageUrl(const App::StorePage& page, bool amazon);
  /// Opens `page` in the store this build is for.
  void OpenStorePage(const App::StorePage& page);

  // Sound switches and the mixer's groups.
  bool SoundFxOn() const { return soundOn; }
  bool MusicOn() const { return musicOn; }
  void SetMusic(bool flag);
  void SetSoundFx(bool flag);
  void ApplyAudioSwitches();
  void LoadMusic();
  void SaveMusic();
  void LoadSoundFX();
  void SaveSoundFX();
  void playBallCreateSound();
  void playRollingSound();
  void stopRollingSound();
  void playStrikeSound();

  // Best scores, leaderboards and achievements.
  /// Keeps `score` as the active location's best when it beats it (and then writes all ten).
  void SaveBowlingScore(int score);
  /// Writes the ten best scores to their keys.
  void SaveBowlingScore();
  void LoadBowlingScore();
  int GetHighestScoreCurrentLevel();
  void SubmitScore(int score);
  void SubmitAchievement(int strikes);
  void ShowLeaderboard();
  void ShowAchievement();

  /// One row per location: scene, best-score field, preference key, leaderboard name.
  struct ScoreSlot {
    std::string_view scene;
    int Manager::*field;
    std::string_view key;
    std::string_view leaderboard;
  };
  static const std::array<ScoreSlot, 10>& ScoreSlots();
  /// The achievement a game of `strikes` strikes earns, or empty.
  static std::string AchievementFor(int strikes);
  /// The interface language for a system language ("German" -> "German"; others "English").
  static std::string LanguageFor(const std::string& systemLanguage);

 private:
  engine::PreferenceStore& prefs();
  const ScoreSlot* ActiveSlot();
  int MirrorSize(bool balls) const;
  static void EnsureMirror(std::optional<std::vector<int>>& mirror, int size);
};
