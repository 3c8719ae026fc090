#pragma once
// The game's sound, handed to an engine's mixer: the recipes of its clips (GameClips.h), the sound
// groups the game plays by name, and the playlist "Main", which plays from the start (music_1,
// music_2, music_3, round and round). Nothing is synthesised here: the bank makes the clips when
// a sound is first wanted.

namespace engine {
class Engine;
class SoundBank;
class SoundMixer;
}  // namespace engine

namespace content {

/// Registers the recipe of every clip of kGameClips into `bank`.
void RegisterGameClips(engine::SoundBank& bank);
/// The game's clips, its groups ("Bowling-BallRoll_long_2", "applause_short", "scifi laser gun10")
/// and the playlist "Main", made the one playing.
void RegisterGameSounds(engine::SoundMixer& mixer);
/// The same, into `engine`'s mixer.
void RegisterGameSounds(engine::Engine& engine);

}  // namespace content
