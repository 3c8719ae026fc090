#pragma once
// A component that plays clips of the mixer's bank on a bus: its own clip with Play (once, or round
// and round with `loop`), and any clip with PlayOneShot, which overlaps whatever the source already
// plays. Play and Stop are also operations by name for scene data.
//
// A name the bank does not know plays nothing and is logged once per name. Disabling the source,
// deactivating its object or destroying it stops everything it plays.

#include <string>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;             ///< the clip Play plays, by bank name ("ball_roll")
  float volume = 1.0f;          ///< 0..1, read at each play
  bool loop = false;            ///< Play repeats the clip until Stop
  bool playOnAwake = false;     ///< Play when the source comes alive (and each time it is enabled again)
  std::string bus = "SoundFX";  ///< the mixer bus it plays on

  /// Plays `clipName` once at volume * `volumeScale` (0..1 each), on top of earlier one-shots.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  /// Plays `clip` from its start, cutting the previous Play short (one-shots go on).
  void Play();
  /// Stops everything this source plays.
  void Stop();
  /// True while anything this source started is still sounding.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SoundMixer& mixer() const;
  bool CanPlay(const std::string& clipName);
  float Volume(float scale) const;

  VoiceId voice_ = 0;              // Play's voice
  std::vector<VoiceId> oneShots_;  // pruned of ended voices at each new one
};

}  // namespace engine
