#include "content/Sounds.h"

#include <string>

#include "content/GameClips.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundMixer.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterGameClips(engine::SoundBank& bank) {
  for (std::string_view name : kGameClips)
    bank.AddRecipe(std::string(name), [name] { return *SynthesizeGameClip(name); });
}

void RegisterGameSounds(engine::SoundMixer& mixer) {
  RegisterGameClips(mixer.clips());
  // The groups the game plays by name. The rolling rumble restarts rather than piling up.
  mixer.AddGroup("Bowling-BallRoll_long_2", {.variations = {"ball_roll"}, .voiceLimit = 1});
  mixer.AddGroup("applause_short", {.variations = {"applause"}, .voiceLimit = 2});
  mixer.AddGroup("scifi laser gun10", {.variations = {"laser_sweep"}, .voiceLimit = 2});
  // The music plays from the start; the sound switches only mute and unmute it.
  mixer.AddPlaylist("Main", {"music_1", "music_2", "music_3"});
  mixer.PlayPlaylist("Main");
}

void RegisterGameSounds(engine::Engine& engine) { RegisterGameSounds(engine.mixer()); }

}  // namespace content
