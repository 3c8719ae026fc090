#pragma once
// The game's short interface sounds and the throw sound, by clip name with a volume each, played on
// an audio source of its own. One is placed in the first scene with its clips set; it then lives for
// the rest of the run. The interface sounds play whatever the sound-effect switch says: the effects
// bus mutes them when effects are off.

#include <string>

#include "app/SingletonPerfect.h"
#include "engine/core/Object.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {
class AudioSource;
}

class SoundManager : public SingletonPerfect<SoundManager> {
 public:
  static SoundManager& Instance() { return *mInstance(); }

  // Clips by bank name (empty plays nothing), volumes 0..1.
  std::string throwBall;  ///< played by the match controller on its own source when the ball leaves the hand
  float throwBallVolume = 1.0f;
  std::string openWindowSound;
  float openWindowSoundVolume = 1.0f;
  std::string endGameSound;
  float endGameSoundVolume = 1.0f;
  std::string buttonClickSound;
  float buttonClickSoundVolume = 1.0f;
  /// The source the play operations use; added to this object when it is enabled.
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
  void OnEnable() override;

  /// Plays the window-open clip once at its volume, over earlier sounds.
  void playOpenWindowSound();
  /// Plays the end-of-game clip once at its volume.
  void playEndGameSound();
  /// Plays the button-click clip once at its volume.
  void playButtonClickSound();

 private:
  void PlayOnce(const std::string& clip, float volume);
};

/// Registers SoundManager (its clips and volumes, and the play operations for buttons).
void RegisterSoundComponents(engine::ComponentRegistry& registry);
